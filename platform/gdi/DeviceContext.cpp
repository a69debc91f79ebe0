/*
 * Keeps what the drawing operations share: the scale from logical to device pixels, the selected
 * state and the touched box. Drawing goes out through DeviceRect, which rounds logical edges to
 * device pixels, and is recorded through touch or touchDevice, which widen the box in logical
 * pixels. The scale is read at construction, so a later change of the surface's ratio does not
 * reach it.
 */
#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/gdi/FontMapping.h"

namespace zp::gdi {

DeviceContext::DeviceContext(QImage& surface) : surface_(&surface) {
    if (surface_->format() != QImage::Format_RGB32)
        *surface_ = surface_->convertToFormat(QImage::Format_RGB32);
    // A ratio that is not positive counts as 1, because ClientRect and touchDevice divide by the
    // scale.
    scale_ = surface_->devicePixelRatio() > 0 ? surface_->devicePixelRatio() : 1.0;
    qfont_ = ToQFont(font_);
}

std::int32_t DeviceContext::ToDevice(std::int32_t v) const {
    return scale_ == 1.0 ? v : static_cast<std::int32_t>(std::lround(v * scale_));
}

QRect DeviceContext::DeviceRect(const Rect& rect) const {
    // The edges are rounded, not the size, so neighbours stay joined: at scale 1.25, columns 0..1
    // and 1..2 become 0..1 and 1..3, of unequal width but without a gap.
    const int left = ToDevice(rect.left), top = ToDevice(rect.top);
    const int right = ToDevice(rect.right), bottom = ToDevice(rect.bottom);
    // An empty or inverted rectangle stays empty: QRect would turn it round.
    if (right <= left || bottom <= top) return QRect();
    return QRect(left, top, right - left, bottom - top);
}

Rect DeviceContext::ClientRect() const {
    if (scale_ == 1.0) return Rect{0, 0, surface_->width(), surface_->height()};
    return Rect{0, 0, static_cast<std::int32_t>(std::lround(surface_->width() / scale_)),
                static_cast<std::int32_t>(std::lround(surface_->height() / scale_))};
}

StretchMode DeviceContext::SetStretchBltMode(StretchMode mode) { return std::exchange(stretchMode_, mode); }
ColorRef DeviceContext::SetTextColor(ColorRef colour) { return std::exchange(textColour_, colour); }
ColorRef DeviceContext::SetBkColor(ColorRef colour) { return std::exchange(bkColour_, colour); }
BackgroundMode DeviceContext::SetBkMode(BackgroundMode mode) { return std::exchange(bkMode_, mode); }
Pen DeviceContext::SelectPen(const Pen& pen) { return std::exchange(pen_, pen); }
Brush DeviceContext::SelectBrush(const Brush& brush) { return std::exchange(brush_, brush); }

Font DeviceContext::SelectFont(const Font& font) {
    qfont_ = ToQFont(font);
    return std::exchange(font_, font);
}

void DeviceContext::touchDevice(const QRect& area) {
    if (area.isEmpty()) return;
    if (scale_ == 1.0) {
        touch(Rect{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
        return;
    }
    // Rounded outwards so that a partly covered logical pixel counts: at scale 2, device columns
    // 3..5 give 1..3.
    touch(Rect{static_cast<std::int32_t>(std::floor(area.left() / scale_)),
               static_cast<std::int32_t>(std::floor(area.top() / scale_)),
               static_cast<std::int32_t>(std::ceil((area.left() + area.width()) / scale_)),
               static_cast<std::int32_t>(std::ceil((area.top() + area.height()) / scale_))});
}

void DeviceContext::touch(const Rect& rect) {
    const Rect client = ClientRect();
    const Rect clipped{std::max(rect.left, 0), std::max(rect.top, 0),
                       std::min(rect.right, client.right), std::min(rect.bottom, client.bottom)};
    // A rectangle off the surface clips to inverted edges, which the union below would still take
    // in.
    if (clipped.empty()) return;
    if (touched_.empty()) {
        touched_ = clipped;
        return;
    }
    touched_ = Rect{std::min(touched_.left, clipped.left), std::min(touched_.top, clipped.top),
                    std::max(touched_.right, clipped.right), std::max(touched_.bottom, clipped.bottom)};
}

}  // namespace zp::gdi
