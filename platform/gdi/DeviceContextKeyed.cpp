// Pictures with a see-through colour: over the white backdrop, or over what the surface
// already shows.
#include <algorithm>

#include "platform/gdi/BoxFilter.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/PictureCache.h"
#include "platform/gdi/QtConversions.h"

namespace zp::gdi {
namespace {

// source where it is not the key colour; where it is, fill's pixel, or beyond fill's
// size the colour beyond.
QImage ReplaceKey(const QImage& source, QRgb key, const QImage& fill, QRgb beyond) {
    QImage out = source.copy();
    const QRgb keyRgb = key & 0x00FFFFFFu;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const QRgb* under = y < fill.height() ? reinterpret_cast<const QRgb*>(fill.constScanLine(y)) : nullptr;
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0x00FFFFFFu) == keyRgb) line[x] = under && x < fill.width() ? under[x] : beyond;
    }
    return out;
}

// The surface's pixels under (x, y, w, h); outside the surface the nearest edge pixel,
// so pictures dragged over the border do not pick up a dark fringe.
QImage CopyClamped(const QImage& surface, int x, int y, int w, int h) {
    QImage out(w, h, QImage::Format_RGB32);
    for (int r = 0; r < h; ++r) {
        const int sy = std::clamp(y + r, 0, surface.height() - 1);
        const auto* in = reinterpret_cast<const QRgb*>(surface.constScanLine(sy));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(r));
        for (int c = 0; c < w; ++c) line[c] = in[std::clamp(x + c, 0, surface.width() - 1)];
    }
    return out;
}

}  // namespace

std::optional<Bitmap> DeviceContext::LoadBitmap(std::int32_t id) const {
    return pictures_ != nullptr ? pictures_->Load(id) : Bitmap::LoadResource(id);
}

// Above one device pixel per logical pixel the larger drawing is used, box-filtered down
// (or up) to the device size, so no edge is a magnified pixel of the small one.
std::optional<Bitmap> DeviceContext::DensePicture(const Bitmap& source) const {
    if (scale_ <= 1.0 || source.resourceId() == 0 || source.scale() != 1) return source;
    std::optional<Bitmap> dense = pictures_ != nullptr ? pictures_->Load(source.resourceId(), 2)
                                                       : Bitmap::LoadResource(source.resourceId(), 2);
    return dense ? dense : std::optional<Bitmap>(source);
}

bool DeviceContext::DrawKeyedBitmap(const Bitmap& original, const Rect& target, ColorRef key) {
    if (original.image().isNull() || target.empty()) return false;
    const QRect device = DeviceRect(target);
    if (device.isEmpty()) return false;
    // Only the pictures that reach into the clip are composed.
    if (!device.intersects(clip_)) return true;
    const std::optional<Bitmap> backdrop = LoadBitmap(kBitmapBackdrop);
    if (!backdrop) return false;
    const Bitmap source = *DensePicture(original);
    // Beyond the backdrop's own pixels white as well: the composition is to equal the key
    // colour replaced by white, for pictures larger than the backdrop too.
    const auto compose = [&] { return ReplaceKey(source.image(), ToQRgb(key), backdrop->image(), qRgb(255, 255, 255)); };
    if (pictures_ == nullptr || source.resourceId() == 0) {
        const QImage composed = compose();
        return StretchBlt(target.left, target.top, target.width(), target.height(), composed, 0, 0,
                          composed.width(), composed.height());
    }
    // Every target pixel depends on the source alone, so the picture stretched once to the
    // target's size and copied is the same as stretching it onto the surface.
    const QImage& stretched =
        pictures_->Keyed(source.resourceId(), source.scale(), device.width(), device.height(), key, stretchMode_, [&] {
            const QImage composed = compose();
            QImage out(device.width(), device.height(), QImage::Format_RGB32);
            const bool ok = stretchMode_ == StretchMode::Halftone
                                ? BoxStretch(composed, composed.rect(), out, out.rect())
                                : NearestStretch(composed, composed.rect(), out, out.rect());
            return ok ? out : QImage();
        });
    if (stretched.isNull()) return false;
    return CopyPixels(device, stretched, QPoint(0, 0));
}

bool DeviceContext::DrawTransparent(const Bitmap& original, std::int32_t x, std::int32_t y,
                                    std::int32_t width, std::int32_t height, ColorRef key) {
    if (original.image().isNull() || width <= 0 || height <= 0 || surface_->isNull()) return false;
    const QRect device = DeviceRect(Rect{x, y, x + width, y + height});
    if (device.isEmpty()) return false;
    if (!device.intersects(clip_)) return true;
    const StretchMode old = SetStretchBltMode(StretchMode::Halftone);
    const Bitmap source = *DensePicture(original);
    const int w = source.width(), h = source.height();

    // What the surface shows there, brought to the picture's own size.
    const QImage under = CopyClamped(*surface_, device.x(), device.y(), device.width(), device.height());
    QImage back(w, h, QImage::Format_RGB32);
    bool ok = BoxStretch(under, under.rect(), back, back.rect());
    if (ok) {
        const QImage composed = ReplaceKey(source.image(), ToQRgb(key), back, qRgb(255, 255, 255));
        ok = StretchBlt(x, y, width, height, composed, 0, 0, w, h);
    }
    SetStretchBltMode(old);
    return ok;
}

}  // namespace zp::gdi
