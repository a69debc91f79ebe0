// The model's rectangles and the drawing layer's are the same four numbers.
#pragma once

#include <QRect>

#include "model/Rect.h"
#include "platform/gdi/Rect.h"

namespace zp::view {

inline zp::gdi::Rect ToGdi(const Rect& r) { return zp::gdi::Rect{r.left, r.top, r.right, r.bottom}; }
inline Rect FromGdi(const zp::gdi::Rect& r) { return Rect{r.left, r.top, r.right, r.bottom}; }
// QRect keeps an inclusive right and bottom; an empty rectangle maps to an empty QRect.
inline QRect ToQRect(const Rect& r) {
    if (r.right <= r.left || r.bottom <= r.top) return QRect();
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

}  // namespace zp::view
