// What one simulated computer's system knows of its devices, keyed by the driver key
// name (the device's place in the tree, as on Linux).
#pragma once

#include "platform/usb/DeviceDatabase.h"
#include "sim/StateFile.h"

namespace zp::sim {

class SimDeviceDatabase : public usb::DeviceDatabase {
public:
    SimDeviceDatabase(StateFile file, int pc) : file_(std::move(file)), pc_(pc) {}

    std::optional<std::string> DeviceDescription(std::string_view driverKey) override;
    std::string HidInterfacePath(std::string_view driverKey, std::uint16_t vendorId,
                                 std::uint16_t productId) override;
    std::string ControllerInterfacePath(std::string_view driverKey, std::uint16_t vendorId,
                                        std::uint16_t productId) override;
    std::uint32_t StillImageDeviceType(std::string_view driverKey) override;

private:
    std::string InterfacePath(std::string_view driverKey, std::uint16_t vendorId, std::uint16_t productId,
                              bool controller);

    StateFile file_;
    int pc_;
};

}  // namespace zp::sim
