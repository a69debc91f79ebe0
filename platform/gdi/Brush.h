// The fill used by Rectangle and RoundRect.
#pragma once

#include "platform/gdi/ColorRef.h"

namespace zp::gdi {

struct Brush {
    ColorRef colour = Rgb(255, 255, 255);
    bool null = false;  // fills nothing

    static Brush Solid(ColorRef colour) { return Brush{colour, false}; }
    static Brush None() { return Brush{0, true}; }
    friend bool operator==(const Brush&, const Brush&) = default;
};

}  // namespace zp::gdi
