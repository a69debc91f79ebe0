// The owner pass: the owner bits of a device value say which computer a device is
// assigned to. Every computer shows the device in that computer's tile; with no owner
// it goes back to the hub box.
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "model/CUSBDoc.h"
#include "model/DeviceKind.h"
#include "monitor/PortIdentity.h"
#include "monitor/TickState.h"
#include "res/strings/StringTable.h"
#include "usbtopo/USBZellport.h"

void CMainFrame::OwnerPass(TickState& tick) {
    CSwitchApp& app = *app_;
    CUSBDoc& doc = *document();
    for (std::int32_t i = 0; i < 4; ++i) {
        tick.selectedBefore[i] = app.portSelectedPC[i];
        if (!SwitchValues::DeviceAttached(tick.A(i))) continue;
        const std::int32_t o = SwitchValues::OwnerComputer(tick.D(i));
        app.portPending[i] = o;
        if (app.portOwner[i] == o && tick.kindShown == 0) continue;
        if (switchPresent == nullptr) {
            app.portOwner[i] = o;
            continue;
        }
        tick.ownerTouched = 1;
        if (app.portOwner[i] != o) tick.ownerChanged[i] = 1;
        std::int32_t keepOwner = 0;
        if (tick.kindShown == 1) app.portOwner[i] = -1;
        CPortRecord& record = doc.hubBox.ports[i];

        if (o != 0) {
            app.portSelectedPC[i] = o - 1;
            const std::int32_t k = tick.D(i) & 0x0F;
            zp::FixedString<21> key = BlueKey(KindGeneric);
            if (k != KindNone && k != KindGeneric) ::KindPictureKey(k, key);
            if (SwitchValues::HasRedMark(tick.D(i))) key.setAt(0, 'R');
            zp::FixedString<256> name = record.deviceName.view();

            if (tick.SwitchedHere(i)) {
                PortIdentity found;
                if (!IdentifyPort(i, tick, found, &keepOwner)) continue;
                PublishOtherKind(i, tick, found);
                // The owner went with the device swapped out: the next tick shows the new
                // one unassigned.
                if (SwitchValues::OwnerBits(tick.D(i)) == 0) {
                    app.portOwner[i] = -1;
                    continue;
                }
                key = found.pictureKey;
                if (SwitchValues::HasRedMark(tick.D(i))) key.setAt(0, 'R');
                name = found.DisplayName();
                SetPortDevice(found.kind, i, name.view(), key.view(), 2, found.status);
            } else {
                if (record.statusCode == PortSwitchHub) name = zp::res::StringView(zp::res::kIdsAppName);
                // A device given an owner before anybody identified it is still a device.
                SetPortDevice(::NormaliseKind(k == KindNone ? KindGeneric : k), i, name.view(), key.view(), 2,
                              record.statusCode);
            }
            AssignPortToPC(i, SwitchValues::OwnerBits(tick.D(i)));
            // The hub box shows no R mark.
            record.pictureKey.setAt(0, 'B');
            InvalidateRect(record.portRect);
        } else {
            // A device back in the hub box stays where its port is switched. A port looked
            // at only because another port's kind was shown keeps its recorded selection:
            // a press in this tick is the selection pass's, which identifies what the
            // press brought here.
            if (tick.ownerChanged[i] != 0) {
                const std::int32_t sel = SwitchValues::SelectedComputer(tick.A(i)) - 1;
                // A press that brought the port here is taken with the erased owner, and
                // the selection pass will not see it: the next tick identifies the port.
                if (tick.SwitchedHere(i) && tick.selectedBefore[i] != sel) app.portPresent[i] = -1;
                app.portSelectedPC[i] = sel;
            }
            if (tick.D(i) != 0) {
                if ((tick.D(i) & 0x0F) == KindDefaultPrinter) {
                    // The default printer stays where it is.
                    app.portRedMark[i] = 0;
                    app.portOwner[i] = 0;
                    continue;
                }
                RemoveFromSlots(record);
                record.state = 1;
                ShowPublishedDevice(i, tick.D(i) & 0x0F, tick.D(i), tick.hub, tick.A(i));
                InvalidateRect(record.portRect);
                app.portRedMark[i] = 0;
            } else if (record.state == 2) {
                // A device given away before anybody identified it comes back as the generic
                // device it was shown as; where its port is switched here, the next tick
                // identifies it.
                RemoveFromSlots(record);
                record.state = 1;
                ShowPublishedDevice(i, KindGeneric, 0, tick.hub, tick.A(i));
                InvalidateRect(record.portRect);
                app.portRedMark[i] = 0;
                if (tick.SwitchedHere(i)) app.portPresent[i] = -1;
            }
        }
        if (keepOwner == 0) app.portOwner[i] = o;
    }
}
