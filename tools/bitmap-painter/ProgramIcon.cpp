/*
 * Draws the program icon twice from one set of coordinates, as a raster image and as SVG text.
 * IconShape holds the layout and Links derives the connecting lines from it, so moving a computer
 * or the box moves the lines in both outputs. Both functions paint in the same order: tile, lines,
 * computers, box, ports. That order matters, because the white shapes cover the round ends of the
 * lines.
 */
#include "ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>

#include "DiscPicture.h"
#include "PictureCatalogue.h"

namespace zp::tools {
namespace {

// The drawing on a 64 x 64 grid; the PNG and the SVG both come from these numbers.
struct IconShape {
    QRectF tile{2, 2, 60, 60};
    double tileRadius = 13;
    QRectF computers[4] = {{8, 12, 10, 8}, {21, 12, 10, 8}, {34, 12, 10, 8}, {47, 12, 10, 8}};
    QRectF box{14, 40, 36, 13};
    double boxRadius = 4;
    double lineWidth = 2.6;
    QPointF ports[4] = {{20.5, 46.5}, {28.2, 46.5}, {35.8, 46.5}, {43.5, 46.5}};
    double portRadius = 2.4;
};

// Each line leaves the middle of a computer's lower edge, drops 5 units, slants across and enters
// the box from 6 units above. The four entry points divide the box's width into fifths: the first
// is at 14 + 36 / 5 = 21.2, the last at 42.8.
QPainterPath Links(const IconShape& s) {
    QPainterPath path;
    for (int i = 0; i < 4; ++i) {
        const QPointF from(s.computers[i].center().x(), s.computers[i].bottom());
        const QPointF to(s.box.left() + s.box.width() * (i + 1) / 5.0, s.box.top());
        path.moveTo(from);
        path.lineTo(from.x(), from.y() + 5);
        path.lineTo(to.x(), to.y() - 6);
        path.lineTo(to);
    }
    return path;
}

// Gives the #rrggbb form that SVG accepts; any alpha would be dropped.
QString Colour(const QColor& c) { return c.name(QColor::HexRgb); }

}  // namespace

QImage PaintProgramIcon(int size) {
    const IconShape s;
    const int big = size * kSupersample;
    QImage image(big, big, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // From here on all coordinates and the pen width are in grid units. For size 16 the canvas is
    // 128 pixels wide and one unit is 2 pixels.
    p.scale(big / 64.0, big / 64.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(kMonitorBlue));
    p.drawRoundedRect(s.tile, s.tileRadius, s.tileRadius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor::fromRgb(kDiscBlue), s.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(Links(s));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (const QRectF& c : s.computers) p.drawRoundedRect(c, 1.6, 1.6);
    p.drawRoundedRect(s.box, s.boxRadius, s.boxRadius);
    p.setBrush(QColor::fromRgb(kDiscBlue));
    for (const QPointF& port : s.ports) p.drawEllipse(port, s.portRadius, s.portRadius);
    // The painter has to finish before the image is read for scaling.
    p.end();
    // Averaging premultiplied pixels keeps the tile's edge clean against any background.
    return image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QString ProgramIconSvg() {
    const IconShape s;
    QString svg = QStringLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">\n");
    svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" fill=\"%6\"/>\n")
               .arg(s.tile.x()).arg(s.tile.y()).arg(s.tile.width()).arg(s.tile.height()).arg(s.tileRadius)
               .arg(Colour(QColor::fromRgb(kMonitorBlue)));
    QString d;
    const QPainterPath links = Links(s);
    // Links uses only moves and straight lines, so every element is written as M or L; a curve
    // added there would need its own case here. The first line comes out as M13 20 L13 25 L21.2 34
    // L21.2 40.
    for (int i = 0; i < links.elementCount(); ++i) {
        const auto e = links.elementAt(i);
        d += QStringLiteral("%1%2 %3 ").arg(e.isMoveTo() ? "M" : "L").arg(e.x).arg(e.y);
    }
    svg += QStringLiteral("  <path d=\"%1\" fill=\"none\" stroke=\"%2\" stroke-width=\"%3\" stroke-linecap=\"round\" "
                          "stroke-linejoin=\"round\"/>\n")
               .arg(d.trimmed()).arg(Colour(QColor::fromRgb(kDiscBlue))).arg(s.lineWidth);
    // The corner radius 1.6 is not part of IconShape; PaintProgramIcon has the same number, and
    // the two must change together.
    for (const QRectF& c : s.computers)
        svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"1.6\" fill=\"#ffffff\"/>\n")
                   .arg(c.x()).arg(c.y()).arg(c.width()).arg(c.height());
    svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" fill=\"#ffffff\"/>\n")
               .arg(s.box.x()).arg(s.box.y()).arg(s.box.width()).arg(s.box.height()).arg(s.boxRadius);
    for (const QPointF& port : s.ports)
        svg += QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\"/>\n")
                   .arg(port.x()).arg(port.y()).arg(s.portRadius).arg(Colour(QColor::fromRgb(kDiscBlue)));
    svg += QStringLiteral("</svg>\n");
    return svg;
}

}  // namespace zp::tools
