// A rectangle in pixels; right and bottom are exclusive. The model stores these and
// the drawing layer draws with them, so there is one type for both.
#pragma once

#include <cstdint>

namespace zp {

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    constexpr std::int32_t width() const { return right - left; }
    constexpr std::int32_t height() const { return bottom - top; }
    constexpr bool empty() const { return right <= left || bottom <= top; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace zp
