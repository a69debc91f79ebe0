// A rectangle in view client pixels; right and bottom are exclusive.
#pragma once

#include "platform/Rect.h"

using Rect = zp::Rect;
