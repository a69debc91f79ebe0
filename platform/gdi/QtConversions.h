// Small conversions between the drawing layer's values and Qt's (internal to ZellportGdi).
#pragma once

#include <QColor>
#include <QRect>
#include <QRgb>

#include "platform/gdi/ColorRef.h"
#include "platform/gdi/Rect.h"

namespace zp::gdi {

inline QColor ToQColor(ColorRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
inline QRgb ToQRgb(ColorRef c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }
// An empty or inverted rectangle becomes an empty QRect.
inline QRect ToQRect(const Rect& r) {
    return r.empty() ? QRect() : QRect(r.left, r.top, r.width(), r.height());
}

}  // namespace zp::gdi
