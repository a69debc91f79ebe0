// The drag of a device made from a menu (the tray's "Give to" and "Release"): the same
// press, movement and release the mouse makes, at the device's square and the target,
// so the menu changes the model and writes the switch exactly as the drag does.
#include "view/CUSBView.h"

#include "model/CUSBDoc.h"
#include "view/KeyState.h"

namespace {

QPoint MiddleOfRect(const Rect& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

}  // namespace

bool CUSBView::DeviceSquare(std::int32_t port, QPoint& at) const {
    if (document_ == nullptr || port < 0 || port > 3) return false;
    for (const CPCRecord& pc : document_->pcs) {
        for (const CSlotRecord& slot : pc.slots) {
            if (slot.state != 0 && slot.portIndex == port) {
                at = MiddleOfRect(slot.slotRect);
                return true;
            }
        }
    }
    const CPortRecord& hubPort = document_->hubBox.ports[port];
    if (hubPort.state != 1) return false;
    at = MiddleOfRect(hubPort.portRect);
    return true;
}

void CUSBView::DragDeviceTo(std::int32_t port, QPoint target) {
    QPoint from;
    if (dragging != 0 || !DeviceSquare(port, from)) return;
    using zp::view::kMkLButton;
    OnLButtonDown(kMkLButton, from);
    OnMouseMove(kMkLButton, from + QPoint(2, 2));
    OnMouseMove(kMkLButton, target);
    OnLButtonUp(0, target);
}

void CUSBView::GiveDeviceTo(std::int32_t port, std::int32_t pc) {
    if (document_ == nullptr || pc < 0 || pc > 3) return;
    const Rect& tile = document_->pcs[pc].frameRect;
    DragDeviceTo(port, QPoint((tile.left + tile.right) / 2, tile.top + 5));
}

void CUSBView::ReleaseDevice(std::int32_t port) {
    if (document_ == nullptr) return;
    const Rect& box = document_->hubBox.boxRect;
    DragDeviceTo(port, QPoint(box.left + 3, box.top + 3));
}
