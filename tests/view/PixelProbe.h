// Reading rendered pixels: how much of a rectangle is close to a colour.
#pragma once

#include <QColor>
#include <QImage>

#include <cstdlib>

#include "model/Rect.h"

namespace zp::view::testing {

// The three channels are compared one by one with the limit included, and alpha is ignored. With
// tolerance 24, a red of 222 accepts 198 to 246.
inline bool Near(QRgb pixel, QColor colour, int tolerance) {
    return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// Share of the rectangle's pixels within tolerance of colour, 0 to 1.
inline double Share(const QImage& image, const Rect& r, QColor colour, int tolerance = 24) {
    int hits = 0, total = 0;
    // Right and bottom are excluded, as in hit testing. The rectangle must lie within the image,
    // because QImage has no valid pixel outside it.
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            ++total;
            if (Near(image.pixel(x, y), colour, tolerance)) ++hits;
        }
    }
    // An empty rectangle gives 0 instead of a division by zero.
    return total == 0 ? 0.0 : double(hits) / total;
}

// An empty rectangle counts as equal.
inline bool SamePixels(const QImage& a, const QImage& b, const Rect& r) {
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
        }
    }
    return true;
}

// The three greys differ by at most 12 per channel, so Share's default tolerance of 24 does not
// tell them apart.
inline const QColor kDiscBlue(99, 190, 231);
inline const QColor kDiscRed(222, 36, 49);
inline const QColor kDiscGrey(198, 195, 198);
inline const QColor kMonitorGrey(204, 204, 204);
inline const QColor kFrameBlue(35, 106, 168);
inline const QColor kFrameGrey(192, 192, 192);
inline const QColor kWhite(255, 255, 255);
inline const QColor kKeyGreen(0, 255, 0);

}  // namespace zp::view::testing
