// The key state that comes with a mouse message, and the key codes the view reacts to.
#pragma once

#include <cstdint>

namespace zp::view {

inline constexpr std::uint32_t kMkLButton = 0x0001;
inline constexpr std::uint32_t kMkRButton = 0x0002;
inline constexpr std::uint32_t kMkShift = 0x0004;
inline constexpr std::uint32_t kMkControl = 0x0008;
inline constexpr std::uint32_t kMkMButton = 0x0010;

inline constexpr std::uint32_t kVkEscape = 27;

}  // namespace zp::view
