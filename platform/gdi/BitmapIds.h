// The bitmap resources drawn by id rather than found by a picture key.
#pragma once

#include <cstdint>

namespace zp::gdi {

inline constexpr std::int32_t kBitmapGreyHub = 179;
inline constexpr std::int32_t kBitmapBlueHub = 180;
inline constexpr std::int32_t kBitmapDragPrinter = 189;
inline constexpr std::int32_t kBitmapBackdrop = 191;

}  // namespace zp::gdi
