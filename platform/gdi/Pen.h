// The outline used by Rectangle and RoundRect.
#pragma once

#include <cstdint>

#include "platform/gdi/ColorRef.h"

namespace zp::gdi {

struct Pen {
    std::int32_t width = 1;
    ColorRef colour = Rgb(0, 0, 0);
    bool null = false;  // draws no outline

    static Pen Solid(std::int32_t width, ColorRef colour) { return Pen{width, colour, false}; }
    static Pen None() { return Pen{1, 0, true}; }
    friend bool operator==(const Pen&, const Pen&) = default;
};

}  // namespace zp::gdi
