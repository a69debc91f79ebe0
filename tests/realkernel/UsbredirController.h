// The switch controller as a full-speed USB HID device on QEMU's emulated bus: QEMU's
// usb-redir device forwards the guest's transfers over a socket, and this side answers
// them, so the guest reaches the controller through its real xHCI, hub and usbhid
// drivers. Descriptors: one interface (HID, no boot protocol) with an interrupt IN
// endpoint that never sends, and the model's report descriptor. Every GET_REPORT and
// SET_REPORT is logged with the wLength that came over the bus.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tests/realkernel/SwitchControllerModel.h"

struct usbredirparser;
struct usb_redir_control_packet_header;

namespace zp::realkernel {

class UsbredirController {
public:
    UsbredirController(SwitchControllerModel model, std::uint16_t vendorId, std::uint16_t productId, int fd);
    ~UsbredirController();
    UsbredirController(const UsbredirController&) = delete;
    UsbredirController& operator=(const UsbredirController&) = delete;

    // Serves until the peer goes; false on a protocol or socket error.
    bool Run();

private:
    static UsbredirController& Of(void* priv) { return *static_cast<UsbredirController*>(priv); }
    void Connect();
    void Control(std::uint64_t id, usb_redir_control_packet_header* header, std::span<const std::uint8_t> data);
    // The answer to a control request, or false to stall it.
    bool Answer(const usb_redir_control_packet_header& h, std::span<const std::uint8_t> out,
                std::vector<std::uint8_t>& in);
    std::vector<std::uint8_t> DeviceDescriptor() const;
    std::vector<std::uint8_t> ConfigurationDescriptor() const;
    static std::vector<std::uint8_t> StringDescriptor(std::uint8_t index);

    SwitchControllerModel model_;
    std::uint16_t vendorId_;
    std::uint16_t productId_;
    int fd_;
    usbredirparser* parser_ = nullptr;
    std::uint8_t configuration_ = 0;
};

}  // namespace zp::realkernel
