/*
 * Creates a virtual HID device through /dev/uhid and answers the kernel's feature report requests
 * from the model. The constructor registers the device and then starts a thread, on which Serve
 * waits for events and HandleEvent asks the model, records the request and replies. lock_ guards
 * model_ and requests_, which the test's thread reaches through WithModel and TakeRequests. When
 * creation fails, fd_ stays -1, error_ holds the reason and no thread runs. The destructor joins
 * the thread before it destroys the device.
 */
#include "tests/realkernel/UhidDevice.h"

#include <fcntl.h>
#include <linux/uhid.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "tests/realkernel/GuestHelpers.h"

namespace zp::realkernel {
namespace {

constexpr std::uint16_t kVendor = 0x1209;
constexpr std::uint16_t kBusUsb = 0x03;

// uhid takes one whole event per write, so a short write counts as failure.
bool WriteEvent(int fd, const uhid_event& ev) {
    return ::write(fd, &ev, sizeof ev) == static_cast<ssize_t>(sizeof ev);
}

// The hidraw node whose HID device is ours: virtual/misc/uhid/0003:1209:PPPP.NNNN.
std::string FindHidraw(std::uint16_t productId) {
    char prefix[32];
    // Product id 0x0001 gives "0003:1209:0001."; the kernel appends its own instance number after
    // the dot, so only the prefix can be compared.
    std::snprintf(prefix, sizeof prefix, "%04X:%04X:%04X.", kBusUsb, kVendor, productId);
    return HidrawNodeWhose([&prefix](const char* real) {
        const char* base = std::strrchr(real, '/');
        // The path test keeps out a physical USB device that happens to have the same ids.
        return std::strstr(real, "/virtual/misc/uhid/") && base &&
               std::strncmp(base + 1, prefix, std::strlen(prefix)) == 0;
    });
}

}  // namespace

UhidDevice::UhidDevice(SwitchControllerModel model, std::string name, std::uint16_t productId)
    : model_(std::move(model)), name_(std::move(name)), productId_(productId) {
    // Non-blocking, so a read with no event pending returns at once; the waiting is left to poll,
    // which has a timeout.
    fd_ = ::open("/dev/uhid", O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) {
        error_ = std::string("/dev/uhid: ") + std::strerror(errno);
        return;
    }
    // On the heap because the event union holds kilobyte-sized buffers; make_unique also zeroes
    // it, which leaves the fields not set below at 0.
    auto ev = std::make_unique<uhid_event>();
    ev->type = UHID_CREATE2;
    std::snprintf(reinterpret_cast<char*>(ev->u.create2.name), sizeof ev->u.create2.name, "%s", name_.c_str());
    std::snprintf(reinterpret_cast<char*>(ev->u.create2.phys), sizeof ev->u.create2.phys, "zellport-realkernel");
    const std::vector<std::uint8_t>& d = model_.descriptor();
    ev->u.create2.rd_size = static_cast<std::uint16_t>(d.size());
    ev->u.create2.bus = kBusUsb;
    ev->u.create2.vendor = kVendor;
    ev->u.create2.product = productId_;
    ev->u.create2.version = 0x0100;
    std::memcpy(ev->u.create2.rd_data, d.data(), d.size());
    if (!WriteEvent(fd_, *ev)) {
        // The message is built before close, which may overwrite errno.
        error_ = std::string("UHID_CREATE2: ") + std::strerror(errno);
        ::close(fd_);
        fd_ = -1;
        return;
    }
    std::printf("[uhid %04x] created \"%s\", %zu-byte report descriptor\n", productId_, name_.c_str(), d.size());
    // Started last, when the kernel has accepted the device and the members Serve uses are set.
    thread_ = std::thread([this] { Serve(); });
}

UhidDevice::~UhidDevice() {
    if (fd_ < 0) return;
    // Serve notices the flag after at most one 50 ms poll and the event in hand. Joining first
    // means no reply is written after UHID_DESTROY or to a closed descriptor.
    stop_ = true;
    thread_.join();
    uhid_event ev{};
    ev.type = UHID_DESTROY;
    WriteEvent(fd_, ev);
    ::close(fd_);
    std::printf("[uhid %04x] destroyed\n", productId_);
}

std::string UhidDevice::WaitForHidraw(double timeoutSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (fd_ >= 0) {
        const std::string node = FindHidraw(productId_);
        // A node can appear before its permissions are set, so it is returned only once it can be
        // read and written. The deadline is tested after the lookup, so even a timeout of 0 looks
        // once.
        if (!node.empty() && ::access(node.c_str(), R_OK | W_OK) == 0) return node;
        if (std::chrono::steady_clock::now() > end) break;
        ::usleep(20000);
    }
    return "";
}

// Swaps in an empty list under the lock, so each request is handed out once.
std::vector<ReportRequest> UhidDevice::TakeRequests() {
    std::lock_guard guard(lock_);
    return std::exchange(requests_, {});
}

// f runs with lock_ held and must not call WithModel or TakeRequests on this device: the mutex is
// not recursive. Requests from the kernel wait until f returns.
void UhidDevice::WithModel(const std::function<void(SwitchControllerModel&)>& f) {
    std::lock_guard guard(lock_);
    f(model_);
}

void UhidDevice::Serve() {
    while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 50) > 0) HandleEvent();
    }
}

void UhidDevice::Log(const char* what, const ReportRequest& r) {
    std::printf("[uhid %04x] %s rnum %u %s %zu bytes [%s] -> %s\n", productId_, what, r.reportNumber,
                r.kind == ReportRequest::Kind::Get ? "answered" : "received", r.data.size(), SpacedHex(r.data).c_str(),
                r.error ? "error EIO" : "ok");
    std::fflush(stdout);
}

void UhidDevice::HandleEvent() {
    auto ev = std::make_unique<uhid_event>();
    // Nothing to read, or an error, just returns to Serve, which polls again.
    if (::read(fd_, ev.get(), sizeof *ev) <= 0) return;
    auto reply = std::make_unique<uhid_event>();
    switch (ev->type) {
    case UHID_GET_REPORT: {
        ReportRequest r;
        r.kind = ReportRequest::Kind::Get;
        r.reportNumber = ev->u.get_report.rnum;
        reply->type = UHID_GET_REPORT_REPLY;
        // The kernel matches a reply to the waiting request by this id.
        reply->u.get_report_reply.id = ev->u.get_report.id;
        std::optional<std::vector<std::uint8_t>> answer;
        {
            std::lock_guard guard(lock_);
            // A request for an input or output report leaves answer empty and so ends as EIO
            // without asking the model.
            if (ev->u.get_report.rtype == UHID_FEATURE_REPORT) answer = model_.Read(r.reportNumber);
        }
        if (answer) {
            r.data = *answer;
            std::memcpy(reply->u.get_report_reply.data, answer->data(), answer->size());
            reply->u.get_report_reply.size = static_cast<std::uint16_t>(answer->size());
        } else {
            r.error = EIO;
            reply->u.get_report_reply.err = EIO;
        }
        Log("GET_REPORT", r);
        {
            std::lock_guard guard(lock_);
            // Recorded before the reply goes out: the caller's ioctl returns only after the reply,
            // so a TakeRequests made after it already finds this request.
            requests_.push_back(r);
        }
        WriteEvent(fd_, *reply);
        break;
    }
    case UHID_SET_REPORT: {
        ReportRequest r;
        r.kind = ReportRequest::Kind::Set;
        r.reportNumber = ev->u.set_report.rnum;
        // Bounds the copy to the event's data array, whatever size the event states.
        const std::size_t size = std::min<std::size_t>(ev->u.set_report.size, UHID_DATA_MAX);
        r.data.assign(ev->u.set_report.data, ev->u.set_report.data + size);
        bool accepted = false;
        {
            std::lock_guard guard(lock_);
            // The type is tested first, so a report of another type never reaches the model.
            accepted = ev->u.set_report.rtype == UHID_FEATURE_REPORT && model_.Write(r.data);
        }
        r.error = accepted ? 0 : EIO;
        reply->type = UHID_SET_REPORT_REPLY;
        reply->u.set_report_reply.id = ev->u.set_report.id;
        reply->u.set_report_reply.err = static_cast<std::uint16_t>(r.error);
        Log("SET_REPORT", r);
        {
            std::lock_guard guard(lock_);
            requests_.push_back(r);
        }
        // Sent after the request is recorded, in the same order as for GET_REPORT.
        WriteEvent(fd_, *reply);
        break;
    }
    case UHID_OPEN: std::printf("[uhid %04x] OPEN (a hidraw user came)\n", productId_); break;
    case UHID_CLOSE: std::printf("[uhid %04x] CLOSE (the last hidraw user left)\n", productId_); break;
    default: break;
    }
}

}  // namespace zp::realkernel
