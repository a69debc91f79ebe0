// One picture key and the bitmap resource it names.
#pragma once

#include <cstdint>

#include "platform/FixedString.h"

struct PictureEntry {
    zp::FixedString<20> key;
    std::int32_t resourceId = 0;
};
