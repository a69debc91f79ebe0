// Small helpers for pixel checks in the drawing tests.
#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

#include "platform/gdi/ColorRef.h"

namespace zp::gdi::testing {

inline const QRgb kWhite = qRgb(255, 255, 255);

inline QImage Solid(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

inline QRgb Rgb32(ColorRef c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }

// Bounding box of the pixels that differ from background.
inline QRect InkBounds(const QImage& image, QRgb background) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

}  // namespace zp::gdi::testing
