// Rectangles as Qt wants them for repaint requests.
#pragma once

#include <QRect>

#include "model/Rect.h"

namespace zp::view {

// QRect keeps an inclusive right and bottom; an empty rectangle maps to an empty QRect.
inline QRect ToQRect(const Rect& r) {
    if (r.right <= r.left || r.bottom <= r.top) return QRect();
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

}  // namespace zp::view
