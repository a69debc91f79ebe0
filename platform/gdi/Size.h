// A width and height in pixels, as a text measurement answers it.
#pragma once

#include <cstdint>

namespace zp::gdi {

struct Size {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

}  // namespace zp::gdi
