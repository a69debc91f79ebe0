// Block transfers, plain and stretched.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/gdi/BoxFilter.h"
#include "platform/gdi/DeviceContext.h"

namespace zp::gdi {

// Equal densities go to CopyPixels pixel for pixel; unequal ones go through StretchBlt.
bool DeviceContext::BitBlt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                           const QImage& source, std::int32_t sx, std::int32_t sy) {
    if (w <= 0 || h <= 0 || source.isNull()) return false;
    // A source of another density than the surface is resampled, its logical area onto ours.
    if (source.devicePixelRatio() != scale_) {
        // With a source of ratio 2 on a surface of ratio 1, a 10 x 10 area at (5, 5) is read as 20
        // x 20 pixels at (10, 10) and averaged down to 10 x 10.
        const double ss = source.devicePixelRatio();
        const QRect from = QRect(int(std::lround(sx * ss)), int(std::lround(sy * ss)), int(std::lround(w * ss)),
                                 int(std::lround(h * ss))).intersected(source.rect());
        // An area wholly beside the source is a success that draws nothing, as it is in
        // CopyPixels.
        if (from.isEmpty()) return true;
        // Resampling between densities averages whatever mode the caller has set; the result is
        // held in ok so that the mode is put back on failure too.
        const StretchMode old = SetStretchBltMode(StretchMode::Halftone);
        const bool ok = StretchBlt(x, y, w, h, source, from.x(), from.y(), from.width(), from.height());
        SetStretchBltMode(old);
        return ok;
    }
    const QRect to = DeviceRect(Rect{x, y, x + w, y + h});
    // Both densities are equal here, so the surface's scale also converts the source offset.
    return CopyPixels(to, source, QPoint(ToDevice(sx), ToDevice(sy)));
}

bool DeviceContext::CopyPixels(const QRect& to, const QImage& source, QPoint from) {
    const int x = to.x(), y = to.y(), w = to.width(), h = to.height(), sx = from.x(), sy = from.y();
    if (w <= 0 || h <= 0) return false;
    const QImage rgb = source.format() == QImage::Format_RGB32 ? source
                                                                : source.convertToFormat(QImage::Format_RGB32);
    // Copy the part that is inside the source and the clip; the rest of the target stays
    // as it is.
    const int left = std::max({0, -sx, clip_.left() - x});
    const int top = std::max({0, -sy, clip_.top() - y});
    const int right = std::min({w, rgb.width() - sx, clip_.left() + clip_.width() - x});
    const int bottom = std::min({h, rgb.height() - sy, clip_.top() + clip_.height() - y});
    if (left >= right || top >= bottom) return true;
    // The source may be the surface itself: take the rows first.
    const QImage rows = rgb.constBits() == surface_->constBits()
                            ? rgb.copy(sx + left, sy + top, right - left, bottom - top)
                            : QImage();
    // Row addresses stepped by hand: a scan line asked for each row costs as much as a
    // short row's copy.
    const QImage& rowSource = rows.isNull() ? rgb : rows;
    const uchar* in = rows.isNull() ? rgb.constBits() + std::ptrdiff_t(sy + top) * rgb.bytesPerLine() +
                                          std::ptrdiff_t(sx + left) * 4
                                    : rows.constBits();
    uchar* out = surface_->bits() + std::ptrdiff_t(y + top) * surface_->bytesPerLine() + std::ptrdiff_t(x + left) * 4;
    const std::size_t bytes = std::size_t(right - left) * 4;
    const qsizetype inStep = rowSource.bytesPerLine(), outStep = surface_->bytesPerLine();
    for (int r = top; r < bottom; ++r, in += inStep, out += outStep) std::memcpy(out, in, bytes);
    touchDevice(QRect(x + left, y + top, right - left, bottom - top));
    return true;
}

bool DeviceContext::StretchBlt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                               const QImage& source, std::int32_t sx, std::int32_t sy, std::int32_t sw,
                               std::int32_t sh) {
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0 || source.isNull()) return false;
    const QRect sourceRect(sx, sy, sw, sh);
    if (!source.rect().contains(sourceRect)) return false;
    const QRect to = DeviceRect(Rect{x, y, x + w, y + h});
    if (to.isEmpty()) return false;
    if (!to.intersects(clip_)) return true;
    // A private copy when the source is not 32-bit RGB or is the surface itself.
    const bool needsCopy = source.format() != QImage::Format_RGB32 || source.constBits() == surface_->constBits();
    const QImage rgb = needsCopy ? source.copy(sourceRect).convertToFormat(QImage::Format_RGB32) : source;
    const QRect from = needsCopy ? QRect(0, 0, sw, sh) : sourceRect;
    const bool ok = stretchMode_ == StretchMode::Halftone ? BoxStretch(rgb, from, *surface_, to, clip_)
                                                          : NearestStretch(rgb, from, *surface_, to, clip_);
    if (ok) touch(Rect{x, y, x + w, y + h});
    return ok;
}

}  // namespace zp::gdi
