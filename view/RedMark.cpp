// Right press on a device in a computer's tile: its R mark goes on or off, in the switch
// first and then on screen.
#include "view/CUSBView.h"

#include <string>

#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "hubctl/ZellportHID.h"
#include "model/CUSBDoc.h"
#include "model/SwitchValues.h"
#include "monitor/SwitchActions.h"
#include "platform/gdi/DeviceContext.h"
#include "view/GestureSwitchHandles.h"
#include "model/DeviceKind.h"

void CUSBView::OnRButtonDown(std::uint32_t, QPoint point) {
    if (rightClickBusy != 0 || dragging != 0 || document_ == nullptr) return;
    int pc = 0;
    int slotIndex = 0;
    if (!HitTestSlot(point, pc, slotIndex)) return;
    ToggleRedMark(pc, slotIndex);
}

// Flips the mark in the switch first and changes the slot only once the write was sent, so a
// failed write leaves the tile as drawn.
void CUSBView::ToggleRedMark(std::int32_t pc, std::int32_t slotIndex) {
    if (rightClickBusy != 0 || dragging != 0 || document_ == nullptr) return;
    if (pc < 0 || pc > 3 || slotIndex < 0 || slotIndex > 3) return;
    CSwitchApp* app = mainFrame_ != nullptr ? mainFrame_->app() : nullptr;
    if (app == nullptr) return;
    CSlotRecord& slot = document_->pcs[pc].slots[slotIndex];
    // States 1 and 2 are the unmarked and marked forms set below; a slot in any other state has no
    // mark to flip.
    if (slot.state != 1 && slot.state != 2) return;
    // The default printer carries no mark.
    if (slot.pictureKey.view() == BlueKey(KindPrinter) && slot.defaultPrinter != 0) return;

    // Raised after the last early return, so every path from here reaches the reset at the end.
    // Meanwhile a second right press is turned away.
    rightClickBusy = 1;
    {
        GestureSwitchHandles session(*app, true);
        HubFeatures values{};
        const std::int32_t i = slot.portIndex;
        // The features are read first because WriteMark takes them along with the port. The range
        // check on i guards portRedMark.
        if (session.IsOpen() && GetDEDOruFeatures(session.controller(), &values) == 1 && i >= 0 && i < 4) {
            const bool markOn = slot.redMark == 0;
            app->portRedMark[i] = markOn ? SwitchValues::kRedMarkBit : 0;
            if (zp::switching::WriteMark(session.controller(), values, i, markOn).sent) {
                if (!slot.pictureKey.empty()) {
                    std::string key(slot.pictureKey.view());
                    // The key's first character carries the colour, so only that one changes.
                    key[0] = markOn ? 'R' : 'B';
                    slot.pictureKey = key;
                }
                // Key, redMark and state move together: redMark 0 with state 1 becomes R, 1 and 2,
                // and the next toggle goes back.
                slot.redMark = markOn ? 1 : 0;
                slot.state = markOn ? 2 : 1;
                const std::int32_t connected = document_->pcs[pc].connected;
                DrawNow([&](zp::gdi::DeviceContext& dc) {
                    slot.DrawSlot(dc, drawInputs(), connected, pc, slotIndex);
                });
            }
        }
    }
    rightClickBusy = 0;
}
