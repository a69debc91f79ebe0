// Left press and Escape: arming a drag, and abandoning one.
#include "view/CUSBView.h"

#include <string_view>

#include "model/CUSBDoc.h"
#include "view/KeyState.h"
#include "model/DeviceKind.h"

namespace {

constexpr std::string_view kDefaultPrinterKey = BlueKey(KindPrinter);

}  // namespace

// Only arms the drag; dragging itself stays untouched here. A click that leaves a name box open
// with a refused name ends at the first line, so it arms nothing.
void CUSBView::OnLButtonDown(std::uint32_t, QPoint point) {
    if (renameEdit != nullptr && !FinishRenameOnClick(point)) return;
    if (document_ == nullptr) return;

    std::string_view key;
    std::int32_t defaultPrinterMark = 0;
    int pc = 0;
    int slot = 0;
    int port = 0;
    if (HitTestSlot(point, pc, slot)) {
        const CSlotRecord& record = document_->pcs[pc].slots[slot];
        key = record.pictureKey.view();
        defaultPrinterMark = record.defaultPrinter;
    } else if (HitTestPort(point, port)) {
        const CPortRecord& record = document_->hubBox.ports[port];
        key = record.pictureKey.view();
        defaultPrinterMark = record.defaultPrinter;
    } else {
        RestartMonitorTimer();
        return;
    }
    if (key.empty()) return;
    // The default printer stays where it is.
    if (key != kDefaultPrinterKey || defaultPrinterMark == 0) {
        dragArmed = 1;
        // The timer stays held while the press is armed, so a refresh cannot replace the records
        // under it.
        StopMonitorTimer();
    } else {
        RestartMonitorTimer();
    }
}

// Escape acts only once dragging is set. The source pointers and dragSourcePC are cleared too, so
// no later gesture sees the abandoned device.
void CUSBView::OnKeyDown(std::uint32_t keyCode) {
    if (keyCode != zp::view::kVkEscape || dragging == 0) return;
    releaseMouse();
    dragArmed = 0;
    dragging = 0;
    InvalidateAll();
    if (dragSlot != nullptr) {
        dragSlot = nullptr;
    } else {
        dragPort = nullptr;
    }
    RestartMonitorTimer();
    dragSourcePC = -1;
}
