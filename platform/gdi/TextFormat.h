// Layout flags of DeviceContext::DrawText; they combine with |.
#pragma once

#include <cstdint>

namespace zp::gdi::text {

inline constexpr std::uint32_t kLeft = 0x0;
inline constexpr std::uint32_t kTop = 0x0;
inline constexpr std::uint32_t kCentre = 0x1;      // horizontally
inline constexpr std::uint32_t kRight = 0x2;
inline constexpr std::uint32_t kVCentre = 0x4;     // only with kSingleLine
inline constexpr std::uint32_t kBottom = 0x8;      // only with kSingleLine
inline constexpr std::uint32_t kSingleLine = 0x20; // line breaks are not honoured
inline constexpr std::uint32_t kNoClip = 0x100;    // otherwise clipped to the rectangle

}  // namespace zp::gdi::text
