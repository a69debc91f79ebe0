/*
 * Holds the drawing state for one image and converts between the logical pixels callers draw in
 * and the image's device pixels. The clip is kept in both units: the device one decides what gets
 * painted, the logical one bounds the record of what was touched. Conversions that answer what
 * might be affected round outward, while those that place a shape round to nearest.
 */
#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QPainter>

#include "platform/gdi/FontMapping.h"

namespace zp::gdi {

// The image is borrowed and must outlive this object; one in another format is converted in place,
// so the caller's own image changes.
DeviceContext::DeviceContext(QImage& surface) : surface_(&surface) {
    if (surface_->format() != QImage::Format_RGB32)
        *surface_ = surface_->convertToFormat(QImage::Format_RGB32);
    // Set before ClientRect is called, which divides by it; a ratio of zero or less falls back to
    // 1.
    scale_ = surface_->devicePixelRatio() > 0 ? surface_->devicePixelRatio() : 1.0;
    clip_ = surface_->rect();
    clipLogical_ = ClientRect();
}

// Replaces the former clip rather than narrowing it, so a later call can widen the area again up
// to the whole surface.
void DeviceContext::ClipTo(const QRect& area) {
    clip_ = area.intersected(surface_->rect());
    if (clip_.isEmpty()) {
        clip_ = QRect();
        clipLogical_ = Rect{};
        return;
    }
    // Rounded outward to include partly covered logical pixels: at scale 1.5, device columns 1 to
    // 3 become logical 0 to 3, right edge exclusive.
    clipLogical_ = Rect{static_cast<std::int32_t>(std::floor(clip_.left() / scale_)),
                        static_cast<std::int32_t>(std::floor(clip_.top() / scale_)),
                        static_cast<std::int32_t>(std::ceil((clip_.left() + clip_.width()) / scale_)),
                        static_cast<std::int32_t>(std::ceil((clip_.top() + clip_.height()) / scale_))};
}

bool DeviceContext::Reaches(const Rect& rect) const {
    if (rect.empty() || clip_.isEmpty()) return false;
    // QRect's two-point form takes an inclusive bottom-right corner, hence the - 1 on the
    // exclusive edges.
    const QRect covered(QPoint(int(std::floor(rect.left * scale_)), int(std::floor(rect.top * scale_))),
                        QPoint(int(std::ceil(rect.right * scale_)) - 1, int(std::ceil(rect.bottom * scale_)) - 1));
    return covered.intersects(clip_);
}

// Given in logical pixels, which the painter takes back to device pixels by rounding:
// the clip's own edges, whole device pixels, come back exactly.
void DeviceContext::ClipPainter(QPainter& painter) const {
    if (clip_ == surface_->rect()) return;
    painter.setClipRect(QRectF(clip_.x() / scale_, clip_.y() / scale_, clip_.width() / scale_,
                               clip_.height() / scale_),
                        Qt::IntersectClip);
}

std::int32_t DeviceContext::ToDevice(std::int32_t v) const {
    return scale_ == 1.0 ? v : static_cast<std::int32_t>(std::lround(v * scale_));
}

// Edges are rounded, not sizes, so adjoining rectangles still meet: at scale 1.5, logical 0..1 and
// 1..2 become device 0..2 and 2..3.
QRect DeviceContext::DeviceRect(const Rect& rect) const {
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
    // Compared before the exchange overwrites font_; reselecting an equal font keeps the resolved
    // one.
    if (!(font == font_)) qfont_.reset();
    return std::exchange(font_, font);
}

// Resolved on first use; the reference holds only until a different font is selected.
const QFont& DeviceContext::ResolvedFont() const {
    if (!qfont_) qfont_ = ToQFont(font_);
    return *qfont_;
}

void DeviceContext::touchDevice(const QRect& area) {
    if (area.isEmpty()) return;
    if (scale_ == 1.0) {
        touch(Rect{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
        return;
    }
    touch(Rect{static_cast<std::int32_t>(std::floor(area.left() / scale_)),
               static_cast<std::int32_t>(std::floor(area.top() / scale_)),
               static_cast<std::int32_t>(std::ceil((area.left() + area.width()) / scale_)),
               static_cast<std::int32_t>(std::ceil((area.top() + area.height()) / scale_))});
}

// Grows one bounding box, so marks at 0..10 and 90..100 also report the gap between them.
void DeviceContext::touch(const Rect& rect) {
    const Rect clipped{std::max(rect.left, clipLogical_.left), std::max(rect.top, clipLogical_.top),
                       std::min(rect.right, clipLogical_.right), std::min(rect.bottom, clipLogical_.bottom)};
    if (clipped.empty()) return;
    // An empty record is replaced, since merging would stretch the box to the empty rectangle's
    // edges.
    if (touched_.empty()) {
        touched_ = clipped;
        return;
    }
    touched_ = Rect{std::min(touched_.left, clipped.left), std::min(touched_.top, clipped.top),
                    std::max(touched_.right, clipped.right), std::max(touched_.bottom, clipped.bottom)};
}

}  // namespace zp::gdi
