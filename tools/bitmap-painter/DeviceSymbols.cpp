/*
 * Draws white device symbols with details in the disc colour, which look cut out when the ground
 * has that colour too. DrawSymbol picks one function per subject, and these build their picture
 * from the small shape helpers. Coordinates lie around the origin, mostly within 1 unit of it,
 * with y pointing down, so the caller has to move and scale the painter first. Later shapes cover
 * earlier ones, which makes the order of the calls part of the drawing. The helpers leave their
 * pen and brush set in the painter.
 */
#include "DeviceSymbols.h"

#include <QPainterPath>
#include <QPolygonF>

namespace zp::tools {
namespace {

const QColor kWhite(255, 255, 255);

// Without a pen the shape keeps its exact size; an outline would add half its width on each side.
void Fill(QPainter& p, const QPainterPath& path, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

void Box(QPainter& p, QRectF r, double radius, const QColor& colour) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    Fill(p, path, colour);
}

void Circle(QPainter& p, QPointF centre, double r, const QColor& colour) {
    QPainterPath path;
    path.addEllipse(centre, r, r);
    Fill(p, path, colour);
}

void Polygon(QPainter& p, const QPolygonF& points, const QColor& colour) {
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    Fill(p, path, colour);
}

// The brush must be cleared, or the colour of an earlier Fill would also fill the area inside a
// bent path. A round cap reaches half the width past the end points, while a flat one stops at
// them.
void Stroke(QPainter& p, const QPainterPath& path, double width, const QColor& colour,
            Qt::PenCapStyle cap = Qt::RoundCap) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, width, Qt::SolidLine, cap, Qt::RoundJoin));
    p.drawPath(path);
}

void Line(QPainter& p, QPointF a, QPointF b, double width, const QColor& colour,
          Qt::PenCapStyle cap = Qt::RoundCap) {
    QPainterPath path(a);
    path.lineTo(b);
    Stroke(p, path, width, colour, cap);
}

// The printed sheet starts at 0.21, inside the output slot that runs from 0.16 to 0.27. It has to
// be drawn after the slot, so that it covers the slot's lower part and seems to come out of it.
void Printer(QPainter& p, const QColor& disc) {
    Box(p, {-0.52, -1.0, 1.04, 0.7}, 0.05, kWhite);        // sheet going in
    Box(p, {-1.0, -0.42, 2.0, 0.86}, 0.16, kWhite);        // body
    Box(p, {-0.66, -0.42, 1.32, 0.1}, 0.0, disc);          // paper slot on top
    Box(p, {-0.66, 0.16, 1.32, 0.11}, 0.04, disc);         // output slot
    Box(p, {-0.52, 0.21, 1.04, 0.74}, 0.05, kWhite);       // printed sheet
    Line(p, {-0.32, 0.5}, {0.32, 0.5}, 0.08, disc);        // lines of print
    Line(p, {-0.32, 0.7}, {0.14, 0.7}, 0.08, disc);
    Circle(p, {0.72, -0.16}, 0.09, disc);                  // status light
}

void Scanner(QPainter& p, const QColor& disc) {
    // Lid raised at the back, base with the glass and a scan light.
    p.save();
    // Moves the origin to the hinge at the left, so the lid turns about that point. The negative
    // angle lifts its right end by about 0.73. The restore keeps the base level.
    p.translate(-0.92, -0.18);
    p.rotate(-22);
    Box(p, {0.0, -0.14, 1.95, 0.2}, 0.07, kWhite);
    p.restore();
    Box(p, {-1.0, -0.08, 2.0, 0.62}, 0.13, kWhite);
    Box(p, {-0.8, 0.02, 1.6, 0.1}, 0.03, disc);            // glass edge
    Box(p, {-0.7, 0.26, 0.95, 0.1}, 0.05, disc);           // front slot
    Circle(p, {0.64, 0.31}, 0.08, disc);                   // button
    // Light fanning out of the glass.
    QPolygonF beam;
    beam << QPointF(-0.38, -0.1) << QPointF(0.18, -0.1) << QPointF(0.5, -0.62) << QPointF(0.1, -0.74);
    // The opacity applies to whatever is drawn next, so it is set back after the beam.
    p.setOpacity(0.55);
    Polygon(p, beam, kWhite);
    p.setOpacity(1.0);
}

void Camera(QPainter& p, const QColor& disc) {
    QPolygonF bump;
    bump << QPointF(-0.42, -0.42) << QPointF(-0.3, -0.7) << QPointF(0.22, -0.7) << QPointF(0.34, -0.42);
    Polygon(p, bump, kWhite);
    Box(p, {-1.0, -0.48, 2.0, 1.2}, 0.2, kWhite);
    Circle(p, {-0.04, 0.13}, 0.47, disc);                  // lens ring
    Circle(p, {-0.04, 0.13}, 0.35, kWhite);
    Circle(p, {-0.04, 0.13}, 0.17, disc);
    Circle(p, {0.06, 0.03}, 0.06, kWhite);                 // glint
    Box(p, {0.56, -0.34, 0.26, 0.14}, 0.04, disc);         // flash
    Box(p, {-0.8, -0.34, 0.2, 0.1}, 0.03, disc);           // shutter button
}

void Ethernet(QPainter& p, const QColor& disc) {
    // Plug seen from the front, contacts up, cable down.
    Line(p, {0.0, 0.5}, {0.0, 1.05}, 0.3, kWhite, Qt::FlatCap);
    QPolygonF boot;
    // Narrows from 0.84 at the plug to 0.52 at the cable, and overlaps both so that no gap shows.
    boot << QPointF(-0.42, 0.18) << QPointF(0.42, 0.18) << QPointF(0.26, 0.6) << QPointF(-0.26, 0.6);
    Polygon(p, boot, kWhite);
    QPainterPath head;
    head.addRoundedRect(QRectF(-0.66, -0.78, 1.32, 1.06), 0.12, 0.12);
    Fill(p, head, kWhite);
    // The contacts start at -0.47 and the last one ends at -0.47 + 0.78 + 0.16 = 0.47, so the row
    // is centred.
    for (int i = 0; i < 4; ++i) Box(p, {-0.47 + i * 0.26, -0.64, 0.16, 0.36}, 0.03, disc);
    Box(p, {-0.3, -0.04, 0.6, 0.14}, 0.04, disc);          // latch
}

void Mouse(QPainter& p, const QColor& disc) {
    // The cord begins at -0.8, a little inside the body, whose top is at -0.86, so the two join
    // without a gap.
    QPainterPath cord(QPointF(0.0, -0.8));
    cord.cubicTo(QPointF(0.0, -1.1), QPointF(0.45, -1.0), QPointF(0.5, -1.3));
    Stroke(p, cord, 0.12, kWhite);
    QPainterPath body;
    body.addRoundedRect(QRectF(-0.55, -0.86, 1.1, 1.8), 0.55, 0.62);
    Fill(p, body, kWhite);
    Line(p, {-0.55, -0.16}, {0.55, -0.16}, 0.08, disc, Qt::FlatCap);
    // Starts above the body's edge, so the cut between the buttons goes right through it.
    Line(p, {0.0, -0.9}, {0.0, -0.16}, 0.08, disc, Qt::FlatCap);
    Box(p, {-0.1, -0.66, 0.2, 0.3}, 0.1, disc);            // wheel
}

// Has no details in the disc colour. The trunk is drawn first, and the two branches leave it at
// different heights, 0.42 on the left and 0.18 on the right.
void Generic(QPainter& p, const QColor& disc) {
    (void)disc;
    const double w = 0.13;
    Line(p, {0.0, 0.68}, {0.0, -0.7}, w, kWhite, Qt::FlatCap);
    QPolygonF head;
    head << QPointF(0.0, -1.05) << QPointF(-0.24, -0.64) << QPointF(0.24, -0.64);
    Polygon(p, head, kWhite);
    Circle(p, {0.0, 0.78}, 0.22, kWhite);
    QPainterPath left(QPointF(0.0, 0.42));
    left.lineTo(-0.56, 0.02);
    left.lineTo(-0.56, -0.26);
    Stroke(p, left, w, kWhite);
    // The branch ends at -0.26, and this circle reaches down to -0.21, so they overlap. The square
    // on the right covers the end of its branch in the same way.
    Circle(p, {-0.56, -0.36}, 0.15, kWhite);
    QPainterPath right(QPointF(0.0, 0.18));
    right.lineTo(0.56, -0.2);
    right.lineTo(0.56, -0.42);
    Stroke(p, right, w, kWhite);
    Box(p, {0.43, -0.64, 0.26, 0.26}, 0.02, kWhite);
}

void Joystick(QPainter& p, const QColor& disc) {
    // Only the stick is tilted. It turns about its foot at (0.05, 0.35), and the positive angle
    // leans it to the right.
    p.save();
    p.translate(0.05, 0.35);
    p.rotate(16);
    Line(p, {0.0, 0.0}, {0.0, -0.95}, 0.18, kWhite, Qt::FlatCap);
    Circle(p, {0.0, -1.0}, 0.28, kWhite);
    p.restore();
    QPolygonF base;
    base << QPointF(-0.72, 0.34) << QPointF(0.72, 0.34) << QPointF(0.95, 0.86) << QPointF(-0.95, 0.86);
    QPainterPath body;
    body.addPolygon(base);
    body.closeSubpath();
    // Fill would draw without a pen. Here the outline is wanted: it rounds the corners of the base
    // and makes it 0.06 larger on each side.
    p.setPen(QPen(kWhite, 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kWhite);
    p.drawPath(body);
    Box(p, {-0.74, 0.16, 0.34, 0.22}, 0.08, kWhite);      // fire button
    Circle(p, {0.05, 0.46}, 0.12, disc);                   // the stick's socket
    Box(p, {0.42, 0.58, 0.3, 0.1}, 0.04, disc);
}

void Hub(QPainter& p, const QColor& disc) {
    Line(p, {0.0, -0.2}, {0.0, -0.7}, 0.16, kWhite, Qt::FlatCap);
    Box(p, {-0.24, -1.06, 0.48, 0.4}, 0.07, kWhite);       // plug
    Box(p, {-0.13, -0.98, 0.26, 0.12}, 0.02, disc);
    Box(p, {-1.1, -0.26, 2.2, 0.9}, 0.18, kWhite);         // body
    // Four ports 0.32 wide with gaps of 0.13 between them: the first starts at -0.86 and the last
    // ends at 0.81.
    for (int i = 0; i < 4; ++i) Box(p, {-0.86 + i * 0.45, 0.06, 0.32, 0.24}, 0.04, disc);
    Circle(p, {0.86, -0.07}, 0.07, disc);                  // power light
}

void Keyboard(QPainter& p, const QColor& disc) {
    Box(p, {-1.12, -0.6, 2.24, 1.2}, 0.16, kWhite);
    const double key = 0.2, pitch = 0.29;
    for (int row = 0; row < 3; ++row) {
        const int columns = row == 1 ? 6 : 7;
        // Centres the row; the last key has no gap after it, so one gap is taken off. Seven keys
        // are 7 * 0.29 - 0.09 = 1.94 wide and start at -0.97. Six start at -0.825, which shifts
        // the middle row by half a pitch.
        const double start = -(columns * pitch - (pitch - key)) / 2.0;
        for (int c = 0; c < columns; ++c)
            Box(p, {start + c * pitch, -0.45 + row * pitch, key, key}, 0.03, disc);
    }
    Box(p, {-0.55, 0.42, 1.1, 0.17}, 0.03, disc);  // space bar
}

void Storage(QPainter& p, const QColor& disc) {
    const double rx = 0.74, ry = 0.26, top = -0.7, bottom = 0.7;
    QPainterPath body;
    body.addEllipse(QPointF(0.0, bottom), rx, ry);
    body.addRect(QRectF(-rx, top, 2 * rx, bottom - top));
    body.addEllipse(QPointF(0.0, top), rx, ry);
    // The ellipses overlap the rectangle. Under the default odd-even rule the overlaps would be
    // left unfilled.
    body.setFillRule(Qt::WindingFill);
    Fill(p, body, kWhite);
    for (double y : {top, -0.22, 0.26}) {
        QPainterPath band;
        // Moves to the start of the arc first, or arcTo would draw a line to it from the origin.
        // Angles run anticlockwise from the right, so 180 degrees on from 180 is the lower half,
        // the front edge of a disk.
        band.arcMoveTo(QRectF(-rx, y - ry, 2 * rx, 2 * ry), 180);
        band.arcTo(QRectF(-rx, y - ry, 2 * rx, 2 * ry), 180, 180);
        Stroke(p, band, 0.09, disc, Qt::FlatCap);
    }
    Circle(p, {0.46, 0.56}, 0.07, disc);
}

void Audio(QPainter& p, const QColor& disc) {
    (void)disc;
    p.save();
    // Shifts the whole symbol to the left, making room for the sound waves on the right.
    p.translate(-0.2, 0.0);
    Box(p, {-0.7, -0.3, 0.42, 0.6}, 0.06, kWhite);
    QPolygonF cone;
    cone << QPointF(-0.34, -0.3) << QPointF(0.18, -0.74) << QPointF(0.18, 0.74) << QPointF(-0.34, 0.3);
    Polygon(p, cone, kWhite);
    for (double r : {0.42, 0.74}) {
        QPainterPath wave;
        const QRectF bounds(0.2 - r, -r, 2 * r, 2 * r);
        // Sweeps from 48 degrees above the horizontal to 48 below it. Both arcs share the centre
        // (0.2, 0), so they run parallel.
        wave.arcMoveTo(bounds, 48);
        wave.arcTo(bounds, 48, -96);
        Stroke(p, wave, 0.13, kWhite);
    }
    p.restore();
}

}  // namespace

void DrawSymbol(QPainter& painter, Subject subject, const QColor& disc) {
    switch (subject) {
    case Subject::Printer: Printer(painter, disc); break;
    case Subject::Scanner: Scanner(painter, disc); break;
    case Subject::Camera: Camera(painter, disc); break;
    case Subject::Ethernet: Ethernet(painter, disc); break;
    case Subject::Mouse: Mouse(painter, disc); break;
    case Subject::Generic: Generic(painter, disc); break;
    case Subject::Joystick: Joystick(painter, disc); break;
    case Subject::Hub: Hub(painter, disc); break;
    case Subject::Keyboard: Keyboard(painter, disc); break;
    case Subject::Storage: Storage(painter, disc); break;
    case Subject::Audio: Audio(painter, disc); break;
    // These subjects have no symbol, and the painter is left untouched for them.
    case Subject::Monitor:
    case Subject::PlainDisc:
    case Subject::Backdrop: break;
    }
}

}  // namespace zp::tools
