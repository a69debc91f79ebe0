// Layout entry points of the view: the rectangles are recomputed on activation (and
// on a display change, by the main frame), never by a paint or a resize.
#include "view/CUSBView.h"

#include <QEvent>
#include <QShowEvent>

#include <array>

#include "model/CUSBDoc.h"
#include "view/SwitchLayout.h"

namespace {

// Every other rectangle follows from the four frames and the hub box.
std::array<Rect, 5> Outline(const CUSBDoc* document) {
    if (document == nullptr) return {};
    return {document->pcs[0].frameRect, document->pcs[1].frameRect, document->pcs[2].frameRect,
            document->pcs[3].frameRect, document->hubBox.boxRect};
}

}  // namespace

void CUSBView::CalcLayout() {
    if (document_ == nullptr) return;
    zp::view::LayOutSwitch(*document_, ClientRect());
}

// The view never scrolls (its total size is smaller than any client area), so the
// first update is only the default one: paint everything.
void CUSBView::OnInitialUpdate() { InvalidateAll(); }

// Activation and deactivation alike lay the picture out afresh.
void CUSBView::OnActivateView(bool /*activate*/, CUSBView* /*activated*/, CUSBView* /*deactivated*/) {
    CalcLayout();
}

void CUSBView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        const bool active = isActiveWindow();
        const std::array<Rect, 5> before = Outline(document_);
        OnActivateView(active, active ? this : nullptr, active ? nullptr : this);
        // Repaint only when the picture moved; what was drawn at once stays otherwise.
        if (Outline(document_) != before) InvalidateAll();
    }
    QWidget::changeEvent(event);
}

// The first show comes before the first paint, with the client size final.
void CUSBView::showEvent(QShowEvent* event) {
    if (!shownOnce_ && !event->spontaneous()) {
        shownOnce_ = true;
        OnActivateView(true, this, nullptr);
        InvalidateAll();
    }
    QWidget::showEvent(event);
}
