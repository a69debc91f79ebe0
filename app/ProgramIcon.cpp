/*
 * Paints the icon in code at three sizes and gathers the pixmaps in one QIcon, from which Qt picks
 * by the size needed.
 */
#include "app/ProgramIcon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace {

// A switch box with four cables above and four below, drawn at the given size.
QPixmap DrawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing is laid out on a 32-unit grid: at size 48, u is 1.5 and the cable pen 3 pixels
    // wide.
    const double u = size / 32.0;
    p.setPen(QPen(QColor(0, 0, 128), 2 * u));
    for (int i = 0; i < 4; ++i) {
        const double x = (6 + 6.7 * i) * u;
        p.drawLine(QPointF(x, 1 * u), QPointF(x, 10 * u));
        p.drawLine(QPointF(x, 22 * u), QPointF(x, 31 * u));
    }
    // Painted after the cables, so the box covers their inner ends.
    p.setPen(QPen(Qt::black, 1.5 * u));
    p.setBrush(QColor(192, 192, 192));
    p.drawRoundedRect(QRectF(2 * u, 10 * u, 28 * u, 12 * u), 2 * u, 2 * u);
    p.setBrush(QColor(0, 160, 0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(16 * u, 16 * u), 2.5 * u, 2.5 * u);
    p.end();
    return QPixmap::fromImage(image);
}

}  // namespace

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 32, 48}) icon.addPixmap(DrawIcon(size));
    return icon;
}
