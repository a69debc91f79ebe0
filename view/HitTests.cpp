// Which element lies under a point: read-only tests on the laid-out rectangles.
#include "view/CUSBView.h"

#include "model/CUSBDoc.h"

namespace {

// Right and bottom are exclusive; an empty or inverted rectangle holds no point.
bool Contains(const Rect& rect, QPoint point) {
    // With left 10 and right 20, x from 10 to 19 is inside and 20 is not, so of two rectangles
    // side by side only one holds their shared edge.
    return rect.left <= point.x() && point.x() < rect.right && rect.top <= point.y() &&
           point.y() < rect.bottom;
}

}  // namespace

// pcIndex is written only on a hit; a miss leaves the caller's value as it was.
bool CUSBView::HitTestPC(QPoint point, int& pcIndex) const {
    if (document_ == nullptr) return false;
    for (int i = 0; i < 4; ++i) {
        if (Contains(document_->pcs[i].frameRect, point)) {
            pcIndex = i;
            return true;
        }
    }
    return false;
}

bool CUSBView::HitTestHubBox(QPoint point) const {
    return document_ != nullptr && Contains(document_->hubBox.boxRect, point);
}

// A slot's rectangle counts whether or not a device is in it, so OnHover looks at the slot's state
// itself. Both indices stay untouched on a miss.
bool CUSBView::HitTestSlot(QPoint point, int& pcIndex, int& slotIndex) const {
    if (document_ == nullptr) return false;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (Contains(document_->pcs[i].slots[j].slotRect, point)) {
                pcIndex = i;
                slotIndex = j;
                return true;
            }
        }
    }
    return false;
}

bool CUSBView::HitTestPort(QPoint point, int& portIndex) const {
    if (document_ == nullptr) return false;
    for (int k = 0; k < 4; ++k) {
        if (Contains(document_->hubBox.ports[k].portRect, point)) {
            portIndex = k;
            return true;
        }
    }
    return false;
}
