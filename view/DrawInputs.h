// What the element drawing members read besides their own record: the picture list,
// the main frame's default-printer flag and the view's client rectangle. The view
// builds it (CUSBView::drawInputs) so that the records never reach for a global.
#pragma once

#include <cstdint>

#include "model/Rect.h"

struct PictureList;

namespace zp::view {

struct DrawInputs {
    const PictureList* pictureList = nullptr;   // none: every device key draws the empty port
    std::int32_t defaultPrinterPortActive = 0;  // the main frame's flag of the same name
    Rect clientRect{};                          // the view's client area, origin (0, 0)
};

}  // namespace zp::view
