// Layout entry points of the view: the rectangles are recomputed on activation (and
// on a display change, by the main frame), never by a paint or a resize.
#include "view/CUSBView.h"

#include "view/SwitchLayout.h"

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
