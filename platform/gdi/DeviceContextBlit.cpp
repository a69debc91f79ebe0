// Block transfers, plain and stretched.
#include <algorithm>

#include "platform/gdi/BoxFilter.h"
#include "platform/gdi/DeviceContext.h"

namespace zp::gdi {

bool DeviceContext::BitBlt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                           const QImage& source, std::int32_t sx, std::int32_t sy) {
    if (w <= 0 || h <= 0 || source.isNull()) return false;
    const QImage rgb = source.format() == QImage::Format_RGB32 ? source
                                                                : source.convertToFormat(QImage::Format_RGB32);
    // Copy the part that is inside both images; the rest of the target stays as it is.
    const int left = std::max({0, -sx, -x});
    const int top = std::max({0, -sy, -y});
    const int right = std::min({w, rgb.width() - sx, surface_->width() - x});
    const int bottom = std::min({h, rgb.height() - sy, surface_->height() - y});
    if (left >= right || top >= bottom) return true;
    // The source may be the surface itself: take the rows first.
    const QImage rows = rgb.constBits() == surface_->constBits()
                            ? rgb.copy(sx + left, sy + top, right - left, bottom - top)
                            : QImage();
    for (int r = top; r < bottom; ++r) {
        const auto* in = rows.isNull()
                             ? reinterpret_cast<const QRgb*>(rgb.constScanLine(sy + r)) + sx + left
                             : reinterpret_cast<const QRgb*>(rows.constScanLine(r - top));
        auto* out = reinterpret_cast<QRgb*>(surface_->scanLine(y + r)) + x + left;
        std::copy(in, in + (right - left), out);
    }
    touch(Rect{x + left, y + top, x + right, y + bottom});
    return true;
}

bool DeviceContext::StretchBlt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                               const QImage& source, std::int32_t sx, std::int32_t sy, std::int32_t sw,
                               std::int32_t sh) {
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0 || source.isNull()) return false;
    const QRect sourceRect(sx, sy, sw, sh);
    if (!source.rect().contains(sourceRect)) return false;
    // A private copy when the source is not 32-bit RGB or is the surface itself.
    const bool needsCopy = source.format() != QImage::Format_RGB32 || source.constBits() == surface_->constBits();
    const QImage rgb = needsCopy ? source.copy(sourceRect).convertToFormat(QImage::Format_RGB32) : source;
    const QRect from = needsCopy ? QRect(0, 0, sw, sh) : sourceRect;
    const QRect to(x, y, w, h);
    const bool ok = stretchMode_ == StretchMode::Halftone ? BoxStretch(rgb, from, *surface_, to)
                                                          : NearestStretch(rgb, from, *surface_, to);
    if (ok) touch(Rect{x, y, x + w, y + h});
    return ok;
}

}  // namespace zp::gdi
