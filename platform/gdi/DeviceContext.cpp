#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <utility>

#include "platform/gdi/FontMapping.h"

namespace zp::gdi {

DeviceContext::DeviceContext(QImage& surface) : surface_(&surface) {
    if (surface_->format() != QImage::Format_RGB32)
        *surface_ = surface_->convertToFormat(QImage::Format_RGB32);
    qfont_ = ToQFont(font_);
}

Rect DeviceContext::ClientRect() const { return Rect{0, 0, surface_->width(), surface_->height()}; }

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

void DeviceContext::touch(const Rect& rect) {
    const Rect clipped{std::max(rect.left, 0), std::max(rect.top, 0),
                       std::min(rect.right, surface_->width()), std::min(rect.bottom, surface_->height())};
    if (clipped.empty()) return;
    if (touched_.empty()) {
        touched_ = clipped;
        return;
    }
    touched_ = Rect{std::min(touched_.left, clipped.left), std::min(touched_.top, clipped.top),
                    std::max(touched_.right, clipped.right), std::max(touched_.bottom, clipped.bottom)};
}

}  // namespace zp::gdi
