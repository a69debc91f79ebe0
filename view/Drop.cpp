// Left release: the end of a press, and the drop of a drag if one was under way: onto a
// computer's tile (the switch connects the port to it) or into the hub box (the device
// is released, the port stays where it is).
#include "view/CUSBView.h"

#include <string_view>

#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "model/CUSBDoc.h"
#include "monitor/SwitchActions.h"
#include "platform/ui/MessageBox.h"
#include "res/strings/StringTable.h"
#include "view/PictureKeys.h"
#include "view/GestureSwitchHandles.h"

using zp::view::IsScannerKey;

namespace {

constexpr bool IsPortIndex(std::int32_t i) { return i >= 0 && i < 4; }

// The drop onto a computer told to the switch: the assign request, then the owner. False
// when it was not told, or only connected the port.
bool TellSwitchOfDrop(CUSBView& view, CSwitchApp& app, std::int32_t i, std::int32_t pc) {
    GestureSwitchHandles session(app);
    return session.IsOpen() && IsPortIndex(i) && zp::switching::SendAssignRequest(session.controller(), i, pc) &&
           view.RecordOwner(session.controller(), pc) == 1;
}

}  // namespace

void CUSBView::OnLButtonUp(std::uint32_t, QPoint point) {
    dragArmed = 0;
    if (dragging != 0 && document_ != nullptr) {
        releaseMouse();
        dragging = 0;
        InvalidateAll();
        int pc = 0;
        if (HitTestPC(point, pc)) {
            // Onto a computer that is not there, or back onto its own tile: nothing.
            if (document_->pcs[pc].connected == 0) {
            } else if (pc == dragSourcePC) {
                dragSourcePC = -1;
            } else if (dragSlot != nullptr) {
                DropSlotOnPC(pc);
            } else if (dragPort != nullptr) {
                DropPortOnPC(pc);
            }
        } else if (HitTestHubBox(point) && dragSlot != nullptr) {
            DropSlotInHubBox();
        }
    }
    // Whatever the outcome, the source is forgotten, the source computer too: a hub-box
    // drag keeps it, and one left from a slot dropped nowhere would refuse a later drop
    // onto that computer.
    dragSlot = nullptr;
    dragPort = nullptr;
    dragSourcePC = -1;
    dragMissed = 0;
    RestartMonitorTimer();
}

void CUSBView::DropSlotOnPC(std::int32_t pc) {
    CSwitchApp* app = mainFrame_->app();
    CSlotRecord& slot = *dragSlot;
    const std::int32_t i = slot.portIndex;
    if (IsScannerKey(slot.pictureKey.view())) {
        if (ShowMessage(zp::res::kIdsScannerBusy, zp::ui::kMessageInformation | zp::ui::kMessageYesNo) !=
            zp::ui::kResultYes) {
            dragSourcePC = -1;
            return;
        }
        InvalidateRect(slot.slotRect);
    }
    const std::int32_t pendingBefore = IsPortIndex(i) ? app->portPending[i] : 0;
    const CSlotRecord before = slot;
    if (IsPortIndex(i)) app->portPending[i] = pc + 1;
    if (mainFrame_->CopySlot(pc, slot, 0) == 0) {
        dragSourcePC = -1;
        return;
    }
    slot.state = 0;
    slot.pictureKey.clear();
    dragSourcePC = -1;
    RedrawNow();

    if (!TellSwitchOfDrop(*this, *app, i, pc)) {
        // The switch was not told (or only connected the port): the picture goes back to
        // what it was, and the monitor's passes follow what the switch did from there.
        if (IsPortIndex(i)) {
            mainFrame_->ClearSlot(document_->pcs[pc].slots[i]);
            app->portPending[i] = pendingBefore;
        }
        slot = before;
        InvalidateAll();
        return;
    }
    app->portSelectedPC[i] = pc;
    app->portRedMark[i] = 0;
    // The next tick's owner pass looks at the owner just written, whatever it finds.
    if (IsPortIndex(i)) app->portOwner[i] = -1;
    slot.portIndex = -1;
}

void CUSBView::DropPortOnPC(std::int32_t pc) {
    CSwitchApp* app = mainFrame_->app();
    CPortRecord& port = *dragPort;
    const std::int32_t i = port.portIndex;
    const std::int32_t pendingBefore = IsPortIndex(i) ? app->portPending[i] : 0;
    const std::int32_t stateBefore = port.state;
    if (IsPortIndex(i)) app->portPending[i] = pc + 1;
    if (mainFrame_->PlaceDevice(pc, port) == 0) {
        dragSourcePC = -1;
        return;
    }
    port.state = 2;
    dragSourcePC = -1;
    RedrawNow();
    // No owner is written for a port the switch did not connect: it would name a
    // computer the device is not with.
    if (!TellSwitchOfDrop(*this, *app, i, pc)) {
        if (IsPortIndex(i)) {
            mainFrame_->ClearSlot(document_->pcs[pc].slots[i]);
            app->portPending[i] = pendingBefore;
        }
        port.state = stateBefore;
        InvalidateAll();
        return;
    }
    app->portSelectedPC[i] = pc;
    app->portRedMark[i] = 0;
    // The next tick's owner pass looks at the owner just written, whatever it finds: an
    // owner cleared before then (the device unplugged) takes the device from the tile.
    if (IsPortIndex(i)) app->portOwner[i] = -1;
}

// Back into the hub box: the owner is cleared, no assign request is sent, so the port
// stays switched to the computer that has it.
void CUSBView::DropSlotInHubBox() {
    CSwitchApp* app = mainFrame_->app();
    CSlotRecord& slot = *dragSlot;
    const std::int32_t i = slot.portIndex;
    if (IsPortIndex(i)) {
        app->portPending[i] = 0;
        CPortRecord& port = document_->hubBox.ports[i];
        port.state = 1;
        if (slot.pictureKey.view().starts_with("R") && !port.pictureKey.empty()) {
            std::string blue(port.pictureKey.view());
            blue[0] = 'B';
            port.pictureKey = blue;
        }
    }
    slot.state = 0;
    slot.pictureKey.clear();
    RedrawNow();
    ClearOwner();
    if (IsPortIndex(i)) {
        app->portOwner[i] = 0;
        app->portRedMark[i] = 0;
    }
    slot.portIndex = -1;
    slot.defaultPrinter = 0;
    dragSourcePC = -1;
}
