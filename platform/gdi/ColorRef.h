// Colours as the drawing layer passes them around: 0x00BBGGRR, red in the low byte.
#pragma once

#include <cstdint>

namespace zp::gdi {

using ColorRef = std::uint32_t;

constexpr ColorRef Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return ColorRef(red) | (ColorRef(green) << 8) | (ColorRef(blue) << 16);
}
constexpr std::uint8_t RedOf(ColorRef c) { return std::uint8_t(c & 0xFF); }
constexpr std::uint8_t GreenOf(ColorRef c) { return std::uint8_t((c >> 8) & 0xFF); }
constexpr std::uint8_t BlueOf(ColorRef c) { return std::uint8_t((c >> 16) & 0xFF); }

// The see-through colour of every device picture.
inline constexpr ColorRef kKeyGreen = Rgb(0, 255, 0);

}  // namespace zp::gdi
