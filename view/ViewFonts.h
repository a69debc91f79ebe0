// The view's bold "Arial" (Liberation Sans Bold here): the small sizes belong to the
// small screens the picture was first drawn for.
#pragma once

#include <cstdint>

#include "platform/gdi/Font.h"

namespace zp::view {

inline bool IsSmallScreen(std::int32_t screenWidth) {
    return screenWidth == 640 || screenWidth == 720 || screenWidth == 800;
}

// Names, footer and the not-connected message.
inline zp::gdi::Font ViewFont(std::int32_t screenWidth) {
    return zp::gdi::Font::Bold("Arial", IsSmallScreen(screenWidth) ? 12 : 15);
}

// The device tip box and the drag label: one pixel smaller.
inline zp::gdi::Font TipFont(std::int32_t screenWidth) {
    return zp::gdi::Font::Bold("Arial", IsSmallScreen(screenWidth) ? 11 : 14);
}

}  // namespace zp::view
