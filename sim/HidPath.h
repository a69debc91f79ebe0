// The HID interface paths the simulator hands out: "sim:" + device name + ":1." +
// interface number, like the interface names under a Linux USB device.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zp::sim {

std::string MakeHidPath(std::string_view deviceName, std::uint8_t interfaceNumber);

struct HidPath {
    std::string deviceName;
    std::uint8_t interfaceNumber = 0;
};
std::optional<HidPath> ParseHidPath(std::string_view path);

}  // namespace zp::sim
