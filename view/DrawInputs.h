// What the element drawing members read besides their own record: the picture list,
// the main frame's default-printer flag and the view's client rectangle. The view
// builds it (CUSBView::drawInputs) so that the records never reach for a global.
#pragma once

#include <cstdint>

#include "model/Rect.h"

struct PictureList;

namespace zp::view {

// Which part of an element a drawing member draws: the outlines, which change only with
// the layout and the connected computers, or the pictures, or both.
enum class DrawLayer { All, Frames, Pictures };

struct DrawInputs {
    const PictureList* pictureList = nullptr;   // none: every device key draws the empty port
    std::int32_t defaultPrinterPortActive = 0;  // the main frame's flag of the same name
    Rect clientRect{};                          // the view's client area, origin (0, 0)
    DrawLayer layer = DrawLayer::All;
};

}  // namespace zp::view
