/*
 * Draws each picture kSupersample times too large and averages it down, which smooths its edges.
 * PaintDiscPicture makes two large drawings from one geometry: the coloured disc with its symbol,
 * and a white-on-black mask of the same disc. Once both are averaged, the mask decides which
 * pixels of the picture become the key colour.
 */
#include "DiscPicture.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>

#include "DeviceSymbols.h"
#include "platform/gdi/BoxFilter.h"

namespace zp::tools {
namespace {

QColor Darker(const QColor& c, double factor) {
    return QColor(int(c.red() * factor), int(c.green() * factor), int(c.blue() * factor));
}

// Where the disc lies in the enlarged drawing.
struct DiscGeometry {
    QPointF centre;
    double radius;
};

// The diameter is one unit less than the shorter side, leaving half a unit free at each end. For
// 56 x 55 at scale 1 the centre is (224, 220) and the radius 54 * 8 / 2 = 216.
DiscGeometry Geometry(const PictureRecipe& recipe, int scale) {
    const double s = kSupersample * scale;
    const double diameter = std::min(recipe.width, recipe.height) - 1.0;
    return {QPointF(recipe.width * s / 2.0, recipe.height * s / 2.0), diameter * s / 2.0};
}

}  // namespace

QImage Downsample(const QImage& big, int width, int height) {
    QImage small(width, height, QImage::Format_RGB32);
    zp::gdi::BoxStretch(big.convertToFormat(QImage::Format_RGB32), big.rect(), small, small.rect());
    return small;
}

QImage PaintDiscPicture(const PictureRecipe& recipe, int scale) {
    const int bw = recipe.width * kSupersample * scale, bh = recipe.height * kSupersample * scale;
    const DiscGeometry disc = Geometry(recipe, scale);

    QImage big(bw, bh, QImage::Format_RGB32);
    big.fill(Qt::white);
    {
        QPainter p(&big);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(recipe.colour());
        p.drawEllipse(disc.centre, disc.radius, disc.radius);
        // A thin darker rim gives the disc an edge on the white view.
        const double rim = 0.9 * kSupersample * scale;
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Darker(recipe.colour(), 0.86), rim));
        // A pen is centred on its path, so the radius shrinks by half the rim to keep the outer
        // edges together: radius 216 with rim 7.2 strokes from 208.8 to 216.
        p.drawEllipse(disc.centre, disc.radius - rim / 2, disc.radius - rim / 2);

        p.translate(disc.centre);
        const double unit = disc.radius * 0.64;
        p.scale(unit, unit);
        DrawSymbol(p, recipe.subject, recipe.colour());
    }

    // How much of each final pixel the disc covers.
    QImage coverage(bw, bh, QImage::Format_RGB32);
    coverage.fill(Qt::black);
    {
        QPainter p(&coverage);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(disc.centre, disc.radius, disc.radius);
    }

    QImage picture = Downsample(big, recipe.width * scale, recipe.height * scale);
    const QImage covered = Downsample(coverage, recipe.width * scale, recipe.height * scale);
    const QRgb key = KeyGreen().rgb();
    // The averaged mask runs from 0 to 255 with the share of the pixel covered. One white sample
    // of the 64 gives about 4 and still counts as outside; two give about 8 and keep the blended
    // colour.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qRed(covered.pixel(x, y)) < 6) picture.setPixel(x, y, key);
    return picture;
}

}  // namespace zp::tools
