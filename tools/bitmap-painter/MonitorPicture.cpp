#include "MonitorPicture.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "DiscPicture.h"

namespace zp::tools {
namespace {

QColor Mix(const QColor& a, const QColor& b, double t) {
    return QColor(int(a.red() + (b.red() - a.red()) * t + 0.5), int(a.green() + (b.green() - a.green()) * t + 0.5),
                  int(a.blue() + (b.blue() - a.blue()) * t + 0.5));
}

// One Roman "I": a stem with a serif bar at its top and bottom, centred on x.
void Numeral(QPainterPath& path, double x, double top, double bottom, double stem, double serif, double bar) {
    path.addRect(QRectF(x - stem / 2, top, stem, bottom - top));
    path.addRect(QRectF(x - serif / 2, top, serif, bar));
    path.addRect(QRectF(x - serif / 2, bottom - bar, serif, bar));
}

}  // namespace

QImage PaintMonitorPicture(const PictureRecipe& recipe, int scale) {
    const double s = kSupersample * scale;
    QImage big(recipe.width * kSupersample * scale, recipe.height * kSupersample * scale, QImage::Format_RGB32);
    big.fill(Qt::white);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(s * recipe.width / 72.0, s * recipe.height / 72.0);  // drawn on a 72 x 72 grid
    p.setPen(Qt::NoPen);

    const QColor ink = recipe.colour();
    const QColor shade = Mix(ink, Qt::black, 0.18);
    const QColor screen = Mix(ink, Qt::white, 0.9);

    // Stand: a foot and a neck, drawn first so the bezel overlaps the neck.
    QPolygonF neck;
    neck << QPointF(31, 50) << QPointF(41, 50) << QPointF(43.5, 61) << QPointF(28.5, 61);
    p.setBrush(shade);
    p.drawPolygon(neck);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(18, 60, 36, 5.5), 2.5, 2.5);

    // Bezel and screen.
    p.drawRoundedRect(QRectF(4, 7, 64, 46), 5, 5);
    p.setBrush(screen);
    p.drawRoundedRect(QRectF(8.5, 11.5, 55, 34.5), 2, 2);
    p.setBrush(Qt::white);
    p.setOpacity(0.9);
    QPolygonF glare;
    glare << QPointF(8.5, 11.5) << QPointF(30, 11.5) << QPointF(8.5, 30);
    p.drawPolygon(glare);
    p.setOpacity(1.0);
    p.setBrush(Mix(ink, Qt::white, 0.55));
    p.drawEllipse(QPointF(36, 49.6), 1.2, 1.2);  // power light on the bezel's chin

    // The computer's number as Roman strokes, centred on the screen.
    const int n = recipe.numeral;
    const double stem = 4.2, serif = 8.8, bar = 2.4, gap = 0.0;
    const double pitch = serif + gap;
    const double width = n * pitch - gap;
    const double centre = 36, top = 17.5, bottom = 40;
    QPainterPath marks;
    for (int i = 0; i < n; ++i) Numeral(marks, centre - width / 2 + serif / 2 + i * pitch, top, bottom, stem, serif, bar);
    marks.setFillRule(Qt::WindingFill);
    p.setBrush(ink);
    p.drawPath(marks.simplified());
    p.end();
    return Downsample(big, recipe.width * scale, recipe.height * scale);
}

}  // namespace zp::tools
