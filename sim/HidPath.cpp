/*
 * Builds and parses the simulator's HID path strings; ParseHidPath accepts what MakeHidPath
 * produces and returns none for malformed input.
 */
#include "sim/HidPath.h"

#include <charconv>

namespace zp::sim {

std::string MakeHidPath(std::string_view deviceName, std::uint8_t interfaceNumber) {
    return "sim:" + std::string(deviceName) + ":1." + std::to_string(interfaceNumber);
}

std::optional<HidPath> ParseHidPath(std::string_view path) {
    constexpr std::string_view prefix = "sim:";
    if (path.substr(0, prefix.size()) != prefix) return std::nullopt;
    path.remove_prefix(prefix.size());
    // Splits at the last ":1.", so "sim:1-3.1:1.0" gives device "1-3.1" and interface 0.
    std::size_t colon = path.rfind(":1.");
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    std::string_view number = path.substr(colon + 3);
    unsigned value = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The number must fill the whole rest and fit a byte: "2x", an empty number and 256 are
    // refused.
    if (ec != std::errc() || end != number.data() + number.size() || number.empty() || value > 255)
        return std::nullopt;
    return HidPath{std::string(path.substr(0, colon)), static_cast<std::uint8_t>(value)};
}

}  // namespace zp::sim
