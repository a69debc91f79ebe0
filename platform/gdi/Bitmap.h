// A picture loaded from the program's bitmap resources (or made from an image), with
// the colour depth its file was stored in.
#pragma once

#include <cstdint>
#include <optional>

#include <QImage>

#include "platform/gdi/BitmapIds.h"

namespace zp::gdi {

class Bitmap {
public:
    // The embedded bitmap <id>.bmp (the ids are those of the picture table);
    // none when there is no such resource or it cannot be decoded.
    static std::optional<Bitmap> LoadResource(std::int32_t id);
    // The same picture drawn at twice the size (scale 2), for dense screens; scale 1 is
    // LoadResource(id). None when there is no such picture.
    static std::optional<Bitmap> LoadResource(std::int32_t id, std::int32_t scale);

    // Any image, converted to 32-bit RGB; bitsPerPixel says what it is to count as.
    explicit Bitmap(const QImage& image, std::int32_t bitsPerPixel = 24);

    std::int32_t width() const { return image_.width(); }
    std::int32_t height() const { return image_.height(); }
    // Colour depth of the stored file: 24, 8 (256-colour palette) or 4 (16 colours).
    std::int32_t bitsPerPixel() const { return bitsPerPixel_; }
    // Always QImage::Format_RGB32.
    const QImage& image() const { return image_; }
    // The resource it was loaded from; 0 for a picture made from an image.
    std::int32_t resourceId() const { return resourceId_; }
    // Image pixels per picture pixel: 2 for the twice-as-large drawing of a resource.
    std::int32_t scale() const { return scale_; }

private:
    QImage image_;
    std::int32_t bitsPerPixel_ = 24;
    std::int32_t resourceId_ = 0;
    std::int32_t scale_ = 1;
};

}  // namespace zp::gdi
