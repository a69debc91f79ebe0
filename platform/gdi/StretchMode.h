// How a stretched block transfer resamples.
#pragma once

#include <cstdint>

namespace zp::gdi {

enum class StretchMode : std::int32_t {
    BlackOnWhite = 1,  // the default; resampled like ColorOnColor here
    WhiteOnBlack = 2,  // resampled like ColorOnColor here
    ColorOnColor = 3,  // nearest source pixel
    Halftone = 4,      // area averaging (box filter)
};

enum class BackgroundMode : std::int32_t {
    Transparent = 1,
    Opaque = 2,  // text cells are filled with the background colour first (the default)
};

}  // namespace zp::gdi
