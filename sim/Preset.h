// A device the simulator can plug into a switch port: its descriptors as the device
// would answer them, and what the system's device database knows about it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zp::sim {

struct Preset {
    std::string name;
    std::string summary;
    std::vector<std::uint8_t> deviceDescriptor;                // 18 bytes
    std::vector<std::vector<std::uint8_t>> configurations;     // complete, wTotalLength each
    std::vector<std::uint16_t> languages;                      // string descriptor 0
    std::map<std::pair<std::uint16_t, std::uint8_t>, std::string> strings;  // (language, index) -> UTF-8
    // The installed description; none for a device whose driver is not installed.
    std::optional<std::string> description;
    std::vector<std::uint8_t> reportDescriptor;                // HID interface's, empty when none
    std::uint8_t hidInterface = 0;
    std::uint32_t stillImageType = 0;                          // 1 scanner, 2 camera
    int hubPorts = 0;                                          // a hub when not 0
    bool isSwitch = false;                                     // the cascaded switch

    bool driverBound() const { return description.has_value(); }
    std::uint16_t vendorId() const { return static_cast<std::uint16_t>(deviceDescriptor[8] | deviceDescriptor[9] << 8); }
    std::uint16_t productId() const { return static_cast<std::uint16_t>(deviceDescriptor[10] | deviceDescriptor[11] << 8); }
};

}  // namespace zp::sim
