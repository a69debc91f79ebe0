// Fills and outlines.
#include <algorithm>

#include <QPainter>
#include <QPainterPath>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/QtConversions.h"

namespace zp::gdi {
namespace {

// The outline lies inside the rectangle (its outer edge on the rectangle's edge), so a
// frame never reaches past right - 1 and bottom - 1 whatever the pen width.
QRectF PenPath(const Rect& rect, double penWidth) {
    // QPainter centres a stroke on its path, so the path moves in by half the pen width on each
    // side. A rect from 10 to 20 with a pen of 2 gives a path from 11 to 19, and the stroke covers
    // 10 to 20.
    const double half = penWidth / 2.0;
    return QRectF(rect.left + half, rect.top + half, rect.width() - penWidth, rect.height() - penWidth);
}

// Width is held to at least 1 because a QPen of width 0 is cosmetic: one device pixel at any
// scale.
void SetUp(QPainter& painter, const Pen& pen, const Brush& brush) {
    if (pen.null)
        painter.setPen(Qt::NoPen);
    else
        painter.setPen(QPen(ToQColor(pen.colour), std::max(1, pen.width), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    if (brush.null)
        painter.setBrush(Qt::NoBrush);
    else
        painter.setBrush(ToQColor(brush.colour));
}

}  // namespace

void DeviceContext::FillRect(const Rect& rect, ColorRef colour) {
    const QRect area = DeviceRect(rect).intersected(clip_);
    if (area.isEmpty()) return;
    const QRgb value = ToQRgb(colour);
    // QRect's bottom() is the last row inside, hence the <=, while std::fill needs one past the
    // end, hence left plus width.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(surface_->scanLine(y));
        std::fill(line + area.left(), line + area.left() + area.width(), value);
    }
    touch(rect);
}

void DeviceContext::Rectangle(const Rect& rect) {
    if (rect.empty()) return;
    const int width = pen_.null ? 0 : std::max(1, pen_.width);
    if (!brush_.null)
        FillRect(Rect{rect.left + width, rect.top + width, rect.right - width, rect.bottom - width},
                 brush_.colour);
    if (width > 0) {
        // Four bands of the pen colour along the edges.
        const ColorRef c = pen_.colour;
        // The top and bottom bands own the corners and the sides fit between them: in a 10 x 10
        // rect at the origin with width 2, the sides run from y 2 to 8.
        FillRect(Rect{rect.left, rect.top, rect.right, rect.top + width}, c);
        FillRect(Rect{rect.left, rect.bottom - width, rect.right, rect.bottom}, c);
        FillRect(Rect{rect.left, rect.top + width, rect.left + width, rect.bottom - width}, c);
        FillRect(Rect{rect.right - width, rect.top + width, rect.right, rect.bottom - width}, c);
    }
    touch(rect);
}

void DeviceContext::RoundRect(const Rect& rect, std::int32_t ellipseWidth, std::int32_t ellipseHeight) {
    // A painter on an empty image would only complain.
    if (rect.empty() || surface_->isNull() || !Reaches(rect)) return;
    const double penWidth = pen_.null ? 0.0 : std::max(1, pen_.width);
    const QRectF path = PenPath(rect, penWidth);
    // A pen as wide as the rectangle leaves no path, so nothing is drawn or marked as touched.
    if (path.width() <= 0 || path.height() <= 0) return;
    QPainter painter(surface_);
    painter.setRenderHint(QPainter::Antialiasing, true);
    ClipPainter(painter);
    SetUp(painter, pen_, brush_);
    // The ellipse sizes are diameters of the outer edge, and the path runs half a pen inside it:
    // ellipse 10 with pen 2 gives radius 4, so the stroke's outer edge curves at 5.
    const double rx = std::max(0.0, ellipseWidth / 2.0 - penWidth / 2.0);
    const double ry = std::max(0.0, ellipseHeight / 2.0 - penWidth / 2.0);
    painter.drawRoundedRect(path, rx, ry, Qt::AbsoluteSize);
    touch(rect);
}

void DeviceContext::DrawFocusRect(const Rect& rect) {
    const QRect area = DeviceRect(rect);
    if (area.isEmpty()) return;
    const int left = area.left(), top = area.top(), right = area.right(), bottom = area.bottom();
    const auto invert = [&](int x, int y) {
        // Parity comes from surface coordinates, not from the rect's corner, so a clipped repaint
        // flips the same dots as a full one.
        if (((x + y) & 1) != 0 || !clip_.contains(x, y)) return;
        auto* p = reinterpret_cast<QRgb*>(surface_->scanLine(y)) + x;
        *p ^= 0x00FFFFFFu;
    };
    for (int x = left; x <= right; ++x) {
        invert(x, top);
        // In a frame one row high, a second flip of the same pixel would undo the first.
        if (bottom != top) invert(x, bottom);
    }
    // The corners were done with the rows, so the columns leave them out.
    for (int y = top + 1; y < bottom; ++y) {
        invert(left, y);
        if (right != left) invert(right, y);
    }
    touch(rect);
}

}  // namespace zp::gdi
