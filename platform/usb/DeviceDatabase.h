// What the system knows about installed devices, keyed by a device's driver key name:
// its installed description, the path of its HID interface, the still-image type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zp::usb {

class DeviceDatabase {
public:
    virtual ~DeviceDatabase() = default;
    // The text the system shows for the device; none when it has no entry.
    virtual std::optional<std::string> DeviceDescription(std::string_view driverKey) = 0;
    // Path of the device's HID interface, openable with hid::Access; empty when none.
    virtual std::string HidInterfacePath(std::string_view driverKey, std::uint16_t vendorId,
                                         std::uint16_t productId) = 0;
    // The same for the switch controller, which is looked up by the build-time ids.
    virtual std::string ControllerInterfacePath(std::string_view driverKey, std::uint16_t vendorId,
                                                std::uint16_t productId) = 0;
    // 1 scanner, 2 camera, 0 unknown.
    virtual std::uint32_t StillImageDeviceType(std::string_view driverKey) = 0;
    // For a caller that asks outside a library call: answers from here on are for the
    // system as it is now (as usb::Host::Refresh).
    virtual void Refresh() {}
};

}  // namespace zp::usb
