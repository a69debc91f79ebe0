#include "view/CUSBView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>

#include <cmath>
#include <utility>

#include "platform/gdi/DeviceContext.h"
#include "view/CNameEdit.h"
#include "view/PlacedImage.h"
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
    if (surface_.size() == device && surface_.devicePixelRatio() == density) {
        // Painted while someone held a copy, it moved to a buffer of Qt's choosing.
        if (!zp::view::IsPlaced(surface_, zp::view::Placement::Surface)) {
            surface_ = zp::view::PlacedCopy(surface_, zp::view::Placement::Surface);
        }
        return;
    }
    surface_ = zp::view::PlacedImage(device, density, zp::view::Placement::Surface);
    surface_.fill(Qt::white);
    invalid_ = QRegion(SurfaceArea());
}

QRect CUSBView::SurfaceArea() const { return QRect(QPoint(0, 0), size().expandedTo(QSize(1, 1))); }

QRect CUSBView::DeviceArea(const QRect& logical) const {
    if (logical.isEmpty()) return QRect();
    const double density = surface_.devicePixelRatio();
    const int left = int(std::floor(logical.x() * density)), top = int(std::floor(logical.y() * density));
    const int right = int(std::ceil((logical.x() + logical.width()) * density));
    const int bottom = int(std::ceil((logical.y() + logical.height()) * density));
    return QRect(left, top, right - left, bottom - top).intersected(surface_.rect());
}

// Qt takes a logical rectangle to device pixels by rounding each edge to the nearest one
// (at 1.5, logical 1..2 gives only device pixel 2), which at a fractional ratio leaves out
// a device pixel the rectangle partly covers; one logical pixel more on each side covers
// every such pixel.
void CUSBView::UpdateOnScreen(const QRect& logical) {
    const double density = surface_.devicePixelRatio();
    update(density == std::floor(density) ? logical : logical.adjusted(-1, -1, 1, 1));
}

QImage& CUSBView::surface() {
    EnsureSurface();
    return surface_;
}

Rect CUSBView::ClientRect() const { return Rect{0, 0, width(), height()}; }

zp::view::DrawInputs CUSBView::drawInputs() const {
    const zp::view::ViewInputs in = inputs();
    return zp::view::DrawInputs{in.pictureList, in.defaultPrinterPortActive, ClientRect()};
}

// The surface's size is looked at when the paint comes: a resize in between makes all of
// it invalid then.
void CUSBView::InvalidateRect(const Rect& rect) {
    const QRect area = ToQRect(rect) & SurfaceArea();
    if (area.isEmpty()) return;
    invalid_ += area;
    UpdateOnScreen(area);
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
    if (!touched.isEmpty()) UpdateOnScreen(touched);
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

// Like a paint clipped to the invalid region: only the invalidated part is drawn again;
// what was drawn at once elsewhere (a tip box, a drag picture) stays until it is
// invalidated itself. Each rectangle is drawn with the device pixels it reaches, each one
// the same as in a full paint (a fractional ratio only widens it to whole device pixels).
void CUSBView::PaintInvalidated() {
    EnsureSurface();
    if (invalid_.isEmpty()) return;
    const QRegion area = std::exchange(invalid_, QRegion());
    for (const QRect& rect : area) {
        zp::gdi::DeviceContext dc(surface_);
        dc.ClipTo(DeviceArea(rect));
        OnDraw(dc);
    }
}

void CUSBView::paintEvent(QPaintEvent* event) {
    PaintInvalidated();
    QPainter painter(this);
    // Whole device pixels of the surface onto the same pixels of the screen.
    const QRect device = DeviceArea(event->rect());
    const double density = surface_.devicePixelRatio();
    painter.drawImage(QRectF(device.x() / density, device.y() / density, device.width() / density,
                             device.height() / density),
                      surface_, QRectF(device));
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
