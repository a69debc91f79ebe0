// Opening the HID interface of the device on a port: a keyboard, a mouse, or the
// switch controller on port 1 of the switch hub.
#pragma once

#include <cstdint>
#include <string>

#include "platform/usb/Host.h"
#include "usbtopo/OwnedHandle.h"

namespace zp::usbtopo {

struct HidPortResult {
    std::int32_t status = 0;  // PortDevice or PortHidUnreachable
    std::int32_t usage = 0;   // of the top-level collection; 0 for the controller
    OwnedHandle handle;
};

// driverKey: the device's driver key name, empty when it has none.
HidPortResult OpenHidPort(const std::string& driverKey, const usb::DeviceDescriptor& device);

}  // namespace zp::usbtopo
