#include "view/CUSBView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>

#include <cmath>

#include "platform/gdi/DeviceContext.h"
#include "view/CNameEdit.h"
#include "view/QtRect.h"

using zp::view::ToQRect;

CUSBView::CUSBView(CMainFrame* mainFrame, CUSBDoc* document, QWidget* parent)
    : QWidget(parent), mainFrame_(mainFrame), document_(document) {
    // Every paint covers the whole widget from the surface; Qt need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    EnsureSurface();
}

// The gestures and the accessibility are the view's children and go after it: nothing
// calls into them from here on.
CUSBView::~CUSBView() {
    if (viewGone) viewGone();
    viewGone = nullptr;
    shownChanged = nullptr;
    keyboard = nullptr;
}

// The surface always has the client size, in the screen's device pixels: the layout and
// every coordinate stay logical, the drawing has all the pixels the screen has. A hidden
// widget gets its resize event only when shown, so every user of the surface checks the
// size first.
void CUSBView::EnsureSurface() {
    const QSize client = size().expandedTo(QSize(1, 1));
    const double density = devicePixelRatioF();
    const QSize device(int(std::lround(client.width() * density)), int(std::lround(client.height() * density)));
    if (surface_.size() == device && surface_.devicePixelRatio() == density) return;
    surface_ = QImage(device, QImage::Format_RGB32);
    surface_.setDevicePixelRatio(density);
    surface_.fill(Qt::white);
    invalid_ = QRegion(SurfaceArea());
}

QRect CUSBView::SurfaceArea() const { return QRect(QPoint(0, 0), size().expandedTo(QSize(1, 1))); }

QImage& CUSBView::surface() {
    EnsureSurface();
    return surface_;
}

Rect CUSBView::ClientRect() const { return Rect{0, 0, width(), height()}; }

zp::view::DrawInputs CUSBView::drawInputs() const {
    const zp::view::ViewInputs in = inputs();
    return zp::view::DrawInputs{in.pictureList, in.defaultPrinterPortActive, ClientRect()};
}

void CUSBView::InvalidateRect(const Rect& rect) {
    EnsureSurface();
    const QRect area = ToQRect(rect) & SurfaceArea();
    if (area.isEmpty()) return;
    invalid_ += area;
    update(area);
    NoteShownChange();
}

void CUSBView::InvalidateAll() {
    EnsureSurface();
    invalid_ = QRegion(SurfaceArea());
    update();
    NoteShownChange();
}

void CUSBView::DrawNow(const std::function<void(zp::gdi::DeviceContext&)>& draw) {
    EnsureSurface();
    zp::gdi::DeviceContext dc(surface_);
    draw(dc);
    const QRect touched = ToQRect(dc.Touched());
    if (!touched.isEmpty()) update(touched);
    NoteShownChange();
}

void CUSBView::RedrawNow() {
    EnsureSurface();
    invalid_ = QRegion();
    zp::gdi::DeviceContext dc(surface_);
    OnDraw(dc);
    update();
    NoteShownChange();
}

void CUSBView::NoteShownChange() {
    if (!shownChanged || shownChangeNoted_) return;
    shownChangeNoted_ = true;
    QTimer::singleShot(0, this, [this] {
        shownChangeNoted_ = false;
        if (shownChanged) shownChanged();
    });
}

// The paint draws everything, but like a paint clipped to the invalid region only the
// invalidated part replaces what the surface shows; what was drawn at once elsewhere
// (a tip box, a drag picture) stays until it is invalidated itself.
void CUSBView::PaintInvalidated() {
    EnsureSurface();
    if (invalid_.isEmpty()) return;
    const QRegion area = invalid_;
    invalid_ = QRegion();
    if (area.rectCount() == 1 && area.boundingRect() == SurfaceArea()) {
        zp::gdi::DeviceContext dc(surface_);
        OnDraw(dc);
        return;
    }
    QImage scratch(surface_.size(), QImage::Format_RGB32);
    scratch.setDevicePixelRatio(surface_.devicePixelRatio());
    {
        zp::gdi::DeviceContext dc(scratch);
        OnDraw(dc);
    }
    QPainter painter(&surface_);
    painter.setClipRegion(area);
    painter.drawImage(0, 0, scratch);
}

void CUSBView::paintEvent(QPaintEvent* event) {
    PaintInvalidated();
    QPainter painter(this);
    const QRect area = event->rect();
    const double density = surface_.devicePixelRatio();
    painter.drawImage(QRectF(area), surface_,
                      QRectF(area.x() * density, area.y() * density, area.width() * density, area.height() * density));
    if (hasFocus() && !ToQRect(focusMark_).isEmpty()) DrawFocusMark(painter, ToQRect(focusMark_));
}

// The mark stands a few pixels outside the element, dashed, so the element's own pixels
// stay visible under it.
QRect CUSBView::FocusMarkArea(const QRect& element) { return element.adjusted(-4, -4, 4, 4); }

void CUSBView::DrawFocusMark(QPainter& painter, const QRect& element) {
    QPen pen(QColor(0, 0, 0));
    pen.setWidth(2);
    pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(FocusMarkArea(element).adjusted(1, 1, -1, -1));
}

void CUSBView::SetFocusMark(const Rect& rect) {
    if (!ToQRect(focusMark_).isEmpty()) update(FocusMarkArea(ToQRect(focusMark_)));
    focusMark_ = rect;
    if (!ToQRect(focusMark_).isEmpty()) update(FocusMarkArea(ToQRect(focusMark_)));
}

// The surface follows the client size; the layout does not (it waits for the next
// activation or display change).
void CUSBView::resizeEvent(QResizeEvent* event) {
    EnsureSurface();  // a new size means a new surface, painted in full
    QWidget::resizeEvent(event);
}
