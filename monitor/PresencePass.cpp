// The presence pass: a device appeared on a port or went away, or the kind in the
// switch changed. Whoever sees the device identifies it; everyone else shows the kind
// the switch holds.
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "model/CUSBDoc.h"
#include "model/DeviceKind.h"
#include "monitor/TickState.h"
#include "view/CUSBView.h"

namespace {

constexpr bool IsPrinterKind(std::int32_t kind) { return kind == KindPrinter || kind == KindDefaultPrinter; }

}  // namespace

void CMainFrame::PresencePass(TickState& tick) {
    CSwitchApp& app = *app_;
    for (std::int32_t i = 0; i < 4; ++i) {
        const std::int32_t e = tick.A(i) & SwitchValues::kAttachedBit;
        const std::int32_t k = tick.D(i) & 0x0F;
        // An empty port holds nothing in the switch either: an owner written for a device
        // that went while nobody running saw it go (no kind, so no change to see) is cleared.
        const bool emptyHoldsValue = e == 0 && tick.D(i) != 0;
        if (e == app.portPresent[i] && k == app.portKind[i] && !emptyHoldsValue) continue;
        const std::int32_t seenBefore = app.portPresent[i];
        app.portPresent[i] = e;

        if (e != 0) {
            // A device replaced by another while the port stayed attached (the kind the
            // switch holds changed, or was cleared by an unplug this computer did not
            // see): it went away like an unplugged one, its tile and a printer's
            // default marks with it, before the new device is recorded. A printer is
            // published as the default printer or a plain one, the same device.
            bool printerWent = false;
            const std::int32_t known = app.portKind[i];
            // (Attached before, or attached and to be looked at again.)
            if (seenBefore != 0 && !tick.SwitchedHere(i) && known > 0 &&
                known != KindGeneric && k != known && !(IsPrinterKind(known) && IsPrinterKind(k))) {
                printerWent = ForgetGoneDevice(i);
                // Its owner's tile lost it with the old device: the owner pass places the
                // new one, whatever else this pass shows (a default printer shown after it
                // would keep the owner pass from looking).
                if (SwitchValues::OwnerBits(tick.D(i)) != 0) app.portOwner[i] = -1;
            }
            app.portPending[i] = 0;
            if (tick.SwitchedHere(i)) {
                IdentifyNewDevice(i, tick);
            } else if (k == KindNone) {
                ShowPublishedDevice(i, KindGeneric, tick.D(i), tick.hub, tick.A(i));
                // No kind was shown to make the owner pass look: an owner the value
                // still carries puts the device in that owner's tile.
                if (SwitchValues::OwnerBits(tick.D(i)) != 0) app.portOwner[i] = -1;
            } else {
                ShowPublishedDevice(i, k, tick.D(i), tick.hub, tick.A(i));
                if (k == KindPrinter) {
                    DefaultPrinterWithdrawn(i);
                    // Unlike other kinds a printer's does not make the owner pass look at
                    // every port: this one is looked at, so that a tile showing it takes
                    // its picture.
                    app.portOwner[i] = -1;
                    CheckDefaultPrinter(tick.controller);
                    app.portKind[i] = k;
                } else if (k == KindDefaultPrinter) {
                    MarkDefaultPrinter(i);
                    InvalidateAll();
                    defaultPrinterPortActive = 1;
                    app.words().watcherEnabled = 1;
                    if (app.osFamily == 30 || app.osFamily == 40) StartPrintWatcher();
                    defaultPrinterPort = i;
                    app.portKind[i] = KindDefaultPrinter;
                    tick.kindShown = 0;
                } else {
                    tick.kindShown = 1;
                    app.portKind[i] = k;
                }
            }
            if (printerWent) CheckDefaultPrinter(tick.controller);
            portsChanged = 1;
            continue;
        }

        // Gone: the port and every slot showing it are emptied, and so is the switch's value.
        const bool printerWent = ForgetGoneDevice(i);
        tick.WriteD(i, 0);
        if (printerWent) CheckDefaultPrinter(tick.controller);
    }
}

// The default-printer check alone keeps a default the user chose while the number of
// printers stays, and another printer may have come since the followed one went.
bool CMainFrame::ForgetGoneDevice(std::int32_t i) {
    const bool printerWent = ForgetPortDevice(i);
    DefaultPrinterWithdrawn(i);
    return printerWent;
}

bool CMainFrame::ForgetPortDevice(std::int32_t i) {
    CSwitchApp& app = *app_;
    CPortRecord& record = document()->hubBox.ports[i];
    bool printerWent = false;
    // A mark goes whatever kind the record holds.
    if (IsPrinterKind(record.kind) || record.defaultPrinter != 0) {
        record.defaultPrinter = 0;
        if (CUSBView* view = activeView()) view->HideDeviceTip();
        printerWent = true;
    }
    record.state = 0;
    SetPortDevice(KindNone, i, {}, {}, 0, 0);
    InvalidateRect(record.portRect);
    ClearSlotsOfPort(i);
    app.portKind[i] = 0;
    app.portRedMark[i] = 0;
    app.portPending[i] = -1;
    return printerWent;
}
