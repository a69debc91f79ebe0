// A rectangle in surface pixels; right and bottom are exclusive.
#pragma once

#include "platform/Rect.h"

namespace zp::gdi {
using Rect = zp::Rect;
}  // namespace zp::gdi
