// The selection pass: the switch connected a port to another computer. The device
// follows to that computer's tile and the switch records the new owner, unless the
// old computer is gone, in which case the device stands unassigned in the hub box.
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "model/CUSBDoc.h"
#include "model/DeviceKind.h"
#include "monitor/PortIdentity.h"
#include "monitor/TickState.h"
#include "usbtopo/USBZellport.h"
#include "view/CUSBView.h"

namespace {

bool ComputerShowsPort(const CUSBDoc& doc, std::int32_t pc, std::int32_t port) {
    if (pc < 0 || pc > 3) return false;
    for (const CSlotRecord& slot : doc.pcs[pc].slots) {
        if (slot.portIndex == port) return true;
    }
    return false;
}

}  // namespace

void CMainFrame::SelectionPass(TickState& tick) {
    CSwitchApp& app = *app_;
    CUSBDoc& doc = *document();
    CUSBView* view = activeView();
    // A port that has just come here is identified, its kind published where the switch
    // holds another.
    const auto IdentifyAndPublish = [&](std::int32_t i) {
        PortIdentity found;
        IdentifyPort(i, tick, found);
        PublishOtherKind(i, tick, found);
        return found;
    };
    // ... before its record shows it.
    const auto IdentifyIntoRecord = [&](std::int32_t i, CPortRecord& record) {
        const PortIdentity found = IdentifyAndPublish(i);
        record.kind = found.kind;
        record.pictureKey = found.pictureKey.view();
        record.deviceName = found.DisplayName().view();
        return found;
    };
    for (std::int32_t i = 0; i < 4; ++i) {
        if (!SwitchValues::DeviceAttached(tick.A(i))) continue;
        tick.anyAttached = 1;
        const std::int32_t sel = SwitchValues::SelectedComputer(tick.A(i)) - 1;
        if (app.portSelectedPC[i] == sel) continue;
        // Switched to no computer: there is no tile to move the device to, so its owner
        // and its tile stay until the port is switched to a computer again.
        if (sel < 0) continue;
        // Looked at again on a later tick.
        if (releasePending != 0) continue;
        if (switchPresent == nullptr) {
            app.portSelectedPC[i] = sel;
            continue;
        }
        // A kind just shown or an owner just processed: the selection is recorded only
        // when this port's own owner has just changed to a connected computer, whose
        // tile the owner pass put the device in, and the port was either not pressed or
        // switched to that very computer (a drop). Any other change is left for the next
        // tick, which looks at it afresh; recording it would lose it for good, since
        // every computer sees both changes in the same tick and none would ever follow
        // the switch, take the device from a computer that is gone, or take an owner
        // off a port pressed over to another computer right after a drop.
        if (tick.kindShown == 1 || tick.ownerTouched == 1) {
            const std::int32_t owner = SwitchValues::OwnerComputer(tick.D(i));
            const bool pressed = tick.selectedBefore[i] != sel;
            const bool placedByOwner = tick.ownerChanged[i] != 0 && owner >= 1 && owner <= 4 &&
                                       doc.pcs[owner - 1].connected != 0 && (!pressed || owner - 1 == sel);
            if (placedByOwner) app.portSelectedPC[i] = sel;
            tick.ownerTouched = 0;
            continue;
        }
        // The default printer stays where it is. Where its port comes here, another device
        // may stand there now, swapped in while nobody could see it: that one is looked at
        // again as a new device.
        if (tick.D(i) == SwitchValues::kDefaultPrinterValue) {
            if (tick.SwitchedHere(i)) IdentifyAndPublish(i);
            app.portSelectedPC[i] = sel;
            continue;
        }

        CPortRecord& record = doc.hubBox.ports[i];
        std::int32_t where = i;
        std::int32_t slotIndex = 0;
        if (FindDevice(where, slotIndex) == 1) {
            const std::int32_t p = where;
            CSlotRecord& slot = doc.pcs[p].slots[slotIndex];
            if (ComputerShowsPort(doc, sel, i)) {
                app.portSelectedPC[i] = sel;
                app.portPending[i] = sel;
                continue;
            }
            if (doc.pcs[p].connected == 0 || !TakesFollowedDevice(sel)) {
                // Its computer is gone, or the one it is pressed to is not there to take
                // it: the assignment is erased in the switch. A port that comes here is
                // identified first, so that the kind nobody could publish while it was
                // away is kept by the erase, which reads afresh.
                if (tick.SwitchedHere(i)) IdentifyIntoRecord(i, record);
                if (view) {
                    view->dragSlot = &slot;
                    view->ClearOwner();
                    view->dragSlot = nullptr;
                }
                record.pictureKey.setAt(0, 'B');
                record.state = 1;
                const CPortRecord shown = record;
                SetPortDevice(shown.kind, i, shown.deviceName.view(), shown.pictureKey.view(), 1, shown.statusCode);
                InvalidateRect(record.portRect);
                InvalidateRect(slot.slotRect);
                ClearSlot(slot);
                app.portOwner[i] = 0;
                app.portSelectedPC[i] = sel;
                app.portPending[i] = 0;
                continue;
            }
            if (tick.SwitchedHere(i)) {
                PortIdentity found;
                IdentifyPort(i, tick, found);
                PublishOtherKind(i, tick, found);
                slot.pictureKey = found.pictureKey.view();
                slot.deviceName = found.DisplayName().view();
            }
            CopySlot(sel, slot, 0);
            app.portOwner[i] = sel + 1;
            // The R mark stays behind, in the picture and in the switch: a mark set again
            // before the next read must be seen as the change it is.
            app.portRedMark[i] = 0;
            if (view) {
                view->dragSlot = &slot;
                view->RecordOwner(tick.controller, sel);
                view->dragSlot = nullptr;
            }
            ClearSlot(slot);
            InvalidateRect(slot.slotRect);
            app.UpdateConnectedPCs(app.connectedMask, 0);
            app.portSelectedPC[i] = sel;
            app.portPending[i] = sel;
            continue;
        }

        // Standing in the hub box, or found nowhere.
        if (tick.SwitchedHere(i)) {
            const PortIdentity found = IdentifyIntoRecord(i, record);
            if (found.status == PortSwitchHub) record.statusCode = PortSwitchHub;
        }
        // An old computer outside 0..3 (none, or an owner the switch cannot name) is not connected.
        const std::int32_t old = app.portSelectedPC[i];
        const bool oldConnected = old >= 0 && old <= 3 && doc.pcs[old].connected != 0;
        if (resyncPass != 0 || portsChanged != 0 || !(maskChanged != 0 && oldConnected) || !TakesFollowedDevice(sel)) {
            app.portSelectedPC[i] = sel;
            app.portPending[i] = 0;
            const CPortRecord shown = record;
            SetPortDevice(shown.kind, i, shown.deviceName.view(), shown.pictureKey.view(), 1, shown.statusCode);
            InvalidateRect(record.portRect);
            continue;
        }
        const CPortRecord shown = record;
        SetPortDevice(shown.kind, i, shown.deviceName.view(), shown.pictureKey.view(), 2, shown.statusCode);
        InvalidateRect(record.portRect);
        PlaceDevice(sel, record);
        if (view) {
            view->dragPort = &record;
            view->RecordOwner(tick.controller, sel);
            view->dragPort = nullptr;
        }
        app.portSelectedPC[i] = sel;
        app.portOwner[i] = sel + 1;
        app.portPending[i] = sel;
    }
}
