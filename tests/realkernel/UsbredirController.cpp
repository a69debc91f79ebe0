/*
 * Plays a full-speed USB HID device over a usbredir socket, with the model behind its feature
 * reports. Run sets up the parser and its callbacks, then loops on poll until the peer leaves or
 * something fails. The peer's hello leads to Connect, which announces the device; each control
 * packet then goes through Control to Answer, which builds the data or refuses. Callbacks run
 * inside usbredirparser_do_read on Run's thread, and what they send is queued in the parser until
 * the loop writes it. The model is used without a lock.
 */
#include "tests/realkernel/UsbredirController.h"

#include <poll.h>
#include <unistd.h>
#include <usbredirparser.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "tests/realkernel/GuestHelpers.h"

namespace zp::realkernel {
namespace {

// Bit 7 marks the IN direction and the low bits give endpoint 1. The configuration descriptor and
// Connect both use it, so the two agree.
constexpr std::uint8_t kInterruptIn = 0x81;

// The parser expects 0 for "nothing now" and -1 for an error, while read returns 0 at the end of
// the stream; hence the end becomes -1 and EAGAIN becomes 0.
int ReadSocket(int fd, std::uint8_t* data, int count) {
    const ssize_t n = ::read(fd, data, static_cast<std::size_t>(count));
    if (n == 0) return -1;  // the peer went
    if (n < 0) return errno == EAGAIN || errno == EINTR ? 0 : -1;
    return static_cast<int>(n);
}

// A partial count is fine: the parser keeps the rest queued for the next write.
int WriteSocket(int fd, std::uint8_t* data, int count) {
    const ssize_t n = ::write(fd, data, static_cast<std::size_t>(count));
    if (n < 0) return errno == EAGAIN || errno == EINTR ? 0 : -1;
    return static_cast<int>(n);
}

// Lower levels are more severe, so this prints errors and warnings and drops the rest.
void Log(void*, int level, const char* message) {
    if (level <= usbredirparser_warning) std::printf("[usbredir] %s\n", message);
}

}  // namespace

UsbredirController::UsbredirController(SwitchControllerModel model, std::uint16_t vendorId, std::uint16_t productId,
                                       int fd)
    : model_(std::move(model)), vendorId_(vendorId), productId_(productId), fd_(fd) {}

// parser_ is set only once Run has created one. The socket is not closed here.
UsbredirController::~UsbredirController() {
    if (parser_) usbredirparser_destroy(parser_);
}

// USB sends 16-bit fields low byte first, so vendor id 0x0409 goes out as 09 04. The 1, 2, 3
// before the last byte are the string indexes StringDescriptor answers.
std::vector<std::uint8_t> UsbredirController::DeviceDescriptor() const {
    return {18, 1, 0x00, 0x02, 0, 0, 0, 64, static_cast<std::uint8_t>(vendorId_), static_cast<std::uint8_t>(vendorId_ >> 8),
            static_cast<std::uint8_t>(productId_), static_cast<std::uint8_t>(productId_ >> 8), 0x00, 0x01, 1, 2, 3, 1};
}

// The total length 34 is the sum of the four parts, 9 + 9 + 9 + 7, and has to change with them.
// The report descriptor's size comes from the model's layout, low byte first: 300 (0x012C) would
// be 2C 01.
std::vector<std::uint8_t> UsbredirController::ConfigurationDescriptor() const {
    const auto report = static_cast<std::uint16_t>(model_.descriptor().size());
    return {9, 2, 34, 0, 1, 1, 0, 0x80, 50,                                  // configuration 1, bus powered
            9, 4, 0, 0, 1, 3, 0, 0, 0,                                       // interface 0: HID, no boot protocol
            9, 0x21, 0x11, 0x01, 0, 1, 0x22, static_cast<std::uint8_t>(report),  // HID 1.11, one report descriptor
            static_cast<std::uint8_t>(report >> 8),
            7, 5, kInterruptIn, 3, 8, 0, 10};                                // interrupt IN, 8 bytes, 10 ms
}

// Index 0 is the list of languages, not a text. Indexes 1 to 3 select texts[0] to texts[2]; a
// higher one gives an empty result, which Answer turns into a stall.
std::vector<std::uint8_t> UsbredirController::StringDescriptor(std::uint8_t index) {
    if (index == 0) return {4, 3, 0x09, 0x04};
    const char* texts[] = {"Zellport test", "Zellport test controller", "ZP-REALKERNEL-USB"};
    if (index > 3) return {};
    std::vector<std::uint8_t> d = {0, 3};
    // USB strings are UTF-16LE, so each ASCII character is followed by a zero byte. "Zellport
    // test" has 13 characters and gives 2 + 26 = 28 bytes, filled in as the length afterwards.
    for (const char* c = texts[index - 1]; *c; ++c) d.insert(d.end(), {static_cast<std::uint8_t>(*c), 0});
    d[0] = static_cast<std::uint8_t>(d.size());
    return d;
}

// Returns false to stall the request. Data for the host goes into in; out holds what the host
// sent.
bool UsbredirController::Answer(const usb_redir_control_packet_header& h, std::span<const std::uint8_t> out,
                                std::vector<std::uint8_t>& in) {
    // The names fit descriptor requests only. For GET_REPORT and SET_REPORT the same high byte is
    // the report type, 3 for feature, and the low byte is the report id: 0x0307 is feature report
    // 7.
    const std::uint8_t descriptorType = h.value >> 8, descriptorIndex = h.value & 0xFF;
    // Request type and request make one key: 0x80 and 6 become 0x8006.
    switch (h.requesttype << 8 | h.request) {
    case 0x8006:  // GET_DESCRIPTOR of the device
        if (descriptorType == 1) in = DeviceDescriptor();
        else if (descriptorType == 2 && descriptorIndex == 0) in = ConfigurationDescriptor();
        else if (descriptorType == 3) in = StringDescriptor(descriptorIndex);
        // A descriptor type not handled above leaves in empty and is stalled.
        return !in.empty();
    case 0x8106:  // GET_DESCRIPTOR of the interface: HID or report descriptor
        if (descriptorType == 0x22) in = model_.descriptor();
        else if (descriptorType == 0x21) in.assign(ConfigurationDescriptor().begin() + 18, ConfigurationDescriptor().begin() + 27);
        return !in.empty();
    // Two zero bytes for device, interface and endpoint alike: not self-powered, no remote wakeup,
    // not halted.
    case 0x8000:  // GET_STATUS
    case 0x8100:
    case 0x8200: in = {0, 0}; return true;
    // Accepted without keeping the rate: no input report is ever sent that it could apply to.
    case 0x210A: return true;  // SET_IDLE
    case 0xA101: {             // GET_REPORT
        const bool feature = descriptorType == 3;
        // Other report types, and reads the model refuses, both end as a stall.
        std::optional<std::vector<std::uint8_t>> report = feature ? model_.Read(descriptorIndex) : std::nullopt;
        std::printf("[usb-controller] GET_REPORT %s id %u wLength %u -> %s\n", feature ? "feature" : "other",
                    descriptorIndex, h.length, report ? SpacedHex(*report).c_str() : "STALL");
        if (!report) return false;
        in = *report;
        return true;
    }
    case 0x2109: {  // SET_REPORT: the report as it came over the bus
        // The type is tested first, so only feature reports can change the model.
        const bool accepted = descriptorType == 3 && model_.Write(out);
        std::printf("[usb-controller] SET_REPORT %s id %u wLength %u data [%s] -> %s\n",
                    descriptorType == 3 ? "feature" : "other", descriptorIndex, h.length, SpacedHex(out).c_str(),
                    accepted ? "ok" : "STALL");
        return accepted;
    }
    // Setting the configuration or alternate setting does not come this way: usbredir has messages
    // of its own for them, handled in Run.
    default:
        std::printf("[usb-controller] request %02x %02x value %04x index %04x length %u -> STALL\n", h.requesttype,
                    h.request, h.value, h.index, h.length);
        return false;
    }
}

void UsbredirController::Control(std::uint64_t id, usb_redir_control_packet_header* header,
                                 std::span<const std::uint8_t> data) {
    // Copying the header keeps the request's fields in the reply; only status and length are
    // changed.
    usb_redir_control_packet_header reply = *header;
    std::vector<std::uint8_t> in;
    const bool ok = Answer(*header, data, in);
    reply.status = ok ? usb_redir_success : usb_redir_stall;
    // Bit 0x80 marks a transfer to the host. A stall or a transfer from the host carries no data
    // back; an accepted one reports its full length as taken.
    if (!ok || !(header->requesttype & 0x80)) {
        reply.length = ok ? header->length : 0;
        usbredirparser_send_control_packet(parser_, id, &reply, nullptr, 0);
        return;
    }
    // The host may ask for less than there is: it usually reads 9 bytes of the configuration
    // first, learns the total of 34, then asks again. A shorter answer goes out at its own length.
    if (in.size() > header->length) in.resize(header->length);
    reply.length = static_cast<std::uint16_t>(in.size());
    usbredirparser_send_control_packet(parser_, id, &reply, in.data(), static_cast<int>(in.size()));
}

// Interfaces and endpoints are announced before the device, because the peer needs them when it
// handles the connect message.
void UsbredirController::Connect() {
    usb_redir_interface_info_header interfaces{};
    interfaces.interface_count = 1;
    interfaces.interface_class[0] = 3;
    usbredirparser_send_interface_info(parser_, &interfaces);
    usb_redir_ep_info_header endpoints{};
    // Type 0 means control, so unused slots have to be marked invalid explicitly. Slots 0 to 15
    // are OUT endpoints, 16 to 31 IN.
    for (auto& t : endpoints.type) t = usb_redir_type_invalid;
    endpoints.type[0] = endpoints.type[16] = usb_redir_type_control;
    endpoints.max_packet_size[0] = endpoints.max_packet_size[16] = 64;
    // Turns the endpoint address into its slot: 0x81 gives 0x80 >> 3 = 16, plus endpoint number 1,
    // so 17.
    const int in = ((kInterruptIn & 0x80) >> 3) | (kInterruptIn & 0x0F);
    endpoints.type[in] = usb_redir_type_interrupt;
    // Interval and packet size repeat those in ConfigurationDescriptor and have to stay equal to
    // them.
    endpoints.interval[in] = 10;
    endpoints.max_packet_size[in] = 8;
    usbredirparser_send_ep_info(parser_, &endpoints);
    usb_redir_device_connect_header device{};
    device.speed = usb_redir_speed_full;
    device.vendor_id = vendorId_;
    device.product_id = productId_;
    device.device_version_bcd = 0x0100;
    usbredirparser_send_device_connect(parser_, &device);
    std::printf("[usb-controller] connected as %04x:%04x, full speed\n", vendorId_, productId_);
}

// Blocks for the whole session. Returns true when reading from the socket ends or fails, false
// when the parser cannot be created or when polling, parsing or writing fails.
bool UsbredirController::Run() {
    parser_ = usbredirparser_create();
    if (!parser_) return false;
    // The library passes priv back as the first argument of the callbacks, which are captureless
    // lambdas and have no other way to this object.
    parser_->priv = this;
    parser_->log_func = Log;
    parser_->read_func = [](void* p, std::uint8_t* d, int n) { return ReadSocket(Of(p).fd_, d, n); };
    parser_->write_func = [](void* p, std::uint8_t* d, int n) { return WriteSocket(Of(p).fd_, d, n); };
    parser_->hello_func = [](void* p, usb_redir_hello_header*) { Of(p).Connect(); };
    // A bus reset changes nothing here: configuration_ and the model keep their values.
    parser_->reset_func = [](void*) {};
    parser_->set_configuration_func = [](void* p, std::uint64_t id, usb_redir_set_configuration_header* h) {
        Of(p).configuration_ = h->configuration;
        usb_redir_configuration_status_header s{usb_redir_success, h->configuration};
        usbredirparser_send_configuration_status(Of(p).parser_, id, &s);
    };
    parser_->get_configuration_func = [](void* p, std::uint64_t id) {
        usb_redir_configuration_status_header s{usb_redir_success, Of(p).configuration_};
        usbredirparser_send_configuration_status(Of(p).parser_, id, &s);
    };
    // Only alternate setting 0 exists; any other is stalled, and the status still reports 0 as
    // current.
    parser_->set_alt_setting_func = [](void* p, std::uint64_t id, usb_redir_set_alt_setting_header* h) {
        usb_redir_alt_setting_status_header s{h->alt == 0 ? std::uint8_t{usb_redir_success} : std::uint8_t{usb_redir_stall},
                                              h->interface, 0};
        usbredirparser_send_alt_setting_status(Of(p).parser_, id, &s);
    };
    parser_->get_alt_setting_func = [](void* p, std::uint64_t id, usb_redir_get_alt_setting_header* h) {
        usb_redir_alt_setting_status_header s{usb_redir_success, h->interface, 0};
        usbredirparser_send_alt_setting_status(Of(p).parser_, id, &s);
    };
    // Acknowledged so the host can start its polling, but no interrupt packet follows.
    parser_->start_interrupt_receiving_func = [](void* p, std::uint64_t id,
                                                 usb_redir_start_interrupt_receiving_header* h) {
        usb_redir_interrupt_receiving_status_header s{usb_redir_success, h->endpoint};
        usbredirparser_send_interrupt_receiving_status(Of(p).parser_, id, &s);
    };
    parser_->stop_interrupt_receiving_func = [](void* p, std::uint64_t id,
                                                usb_redir_stop_interrupt_receiving_header* h) {
        usb_redir_interrupt_receiving_status_header s{usb_redir_success, h->endpoint};
        usbredirparser_send_interrupt_receiving_status(Of(p).parser_, id, &s);
    };
    // Control packets are answered within their own callback, so none is still pending when a
    // cancel arrives.
    parser_->cancel_data_packet_func = [](void*, std::uint64_t) {};
    parser_->control_packet_func = [](void* p, std::uint64_t id, usb_redir_control_packet_header* h,
                                      std::uint8_t* data, int length) {
        // Without a data stage data is null and the span is empty.
        Of(p).Control(id, h, std::span<const std::uint8_t>(data, data ? static_cast<std::size_t>(length) : 0));
        // The packet data belongs to the callback, which frees it once Control has returned;
        // nothing may keep the span beyond that.
        if (data) usbredirparser_free_packet_data(Of(p).parser_, data);
    };

    // Capabilities go into the hello, so they are set before init. The first two let Connect's
    // device version and packet sizes go over the wire.
    std::uint32_t caps[USB_REDIR_CAPS_SIZE] = {};
    usbredirparser_caps_set_cap(caps, usb_redir_cap_connect_device_version);
    usbredirparser_caps_set_cap(caps, usb_redir_cap_ep_info_max_packet_size);
    usbredirparser_caps_set_cap(caps, usb_redir_cap_64bits_ids);
    // Marks this side as the one that has the device, and queues the hello that the loop's first
    // write sends.
    usbredirparser_init(parser_, "zellport-realkernel 1", caps, USB_REDIR_CAPS_SIZE, usbredirparser_fl_usb_host);
    for (;;) {
        // POLLOUT is asked for only while output is queued; a socket is nearly always writable, so
        // poll would otherwise return at once and the loop would spin.
        pollfd p{fd_, static_cast<short>(POLLIN | (usbredirparser_has_data_to_write(parser_) ? POLLOUT : 0)), 0};
        if (::poll(&p, 1, 1000) < 0 && errno != EINTR) return false;
        // A hang-up is read as well, so that ReadSocket meets the end of the stream and the loop
        // can stop.
        if (p.revents & (POLLIN | POLLHUP)) {
            const int read = usbredirparser_do_read(parser_);
            if (read == usbredirparser_read_io_error) return true;  // the peer went
            if (read != 0) return false;
        }
        // Tried without waiting for POLLOUT, so answers queued by the read just above leave in the
        // same round. A full socket counts as 0 bytes written, not as a failure.
        if (usbredirparser_has_data_to_write(parser_) && usbredirparser_do_write(parser_) != 0) return false;
        std::fflush(stdout);
    }
}

}  // namespace zp::realkernel
