// A device has just appeared on a port that is switched to this computer: identify it
// and publish its kind. A single printer's kind is left to the default-printer choice.
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "model/CUSBDoc.h"
#include "model/DeviceKind.h"
#include "monitor/PortIdentity.h"
#include "monitor/TickState.h"
#include "usbtopo/USBZellport.h"
#include "view/CUSBView.h"

std::int32_t CMainFrame::IdentifyNewDevice(std::int32_t port, TickState& tick) {
    if (tick.hub == nullptr || port < 0 || port > 3) return 0;
    CSwitchApp& app = *app_;
    PortIdentity found;
    ReadPortIdentity(port, tick.hub, found);

    // Not visible yet (or a still-image device whose interface is not ready): look again.
    if (tick.SwitchedHere(port) &&
        (found.status == PortNoDevice || (found.status == PortDevice && found.classBytes[0] == 0x31)))
        app.portPresent[port] = -1;
    if (found.status == PortNoDevice) return 0;

    CPortRecord& record = document()->hubBox.ports[port];
    const std::int32_t hi = ::BitsKeptBeside(found.kind, tick.D(port));
    // A kind the switch did not take is published again: the next tick looks at the port anew.
    const auto Publish = [&](std::int32_t value) {
        if (!tick.WriteD(port, value)) app.portPresent[port] = -1;
    };
    std::int32_t defaultMarked = 0;
    std::int32_t check = 0;

    if (found.kind == KindPrinter) {
        if (tick.D(port) == SwitchValues::kDefaultPrinterValue) {
            // Only a mark that holds on a second reading makes this the default printer.
            HubFeatures again{};
            GetDEDOruFeatures(tick.controller, &again);
            if (static_cast<std::int32_t>(again.entries[4 + port].value) == SwitchValues::kDefaultPrinterValue) {
                defaultPrinterPortActive = 1;
                app.words().watcherEnabled = 1;
                if (app.portKind[port] == 0) {
                    if (CUSBView* view = activeView()) view->SetSystemDefaultPrinter(record.deviceName);
                }
                found.kind = KindDefaultPrinter;
                if (app.osFamily == 30 || app.osFamily == 40) StartPrintWatcher();
                defaultPrinterPort = port;
                // The port may hold nothing yet, or what another computer published
                // before anybody identified the printer (a generic device): it takes the
                // printer as found here, and the tiles show it anew.
                SetPortDevice(found.kind, port, found.DisplayName().view(), found.pictureKey.view(), 1,
                              found.status);
                ClearSlotsOfPort(port);
                MarkDefaultPrinter(port);
                defaultMarked = 1;
            }
        } else {
            DefaultPrinterWithdrawn(port);
            check = 1;
        }
    }

    // A device swapped here for one of another kind while the port stayed attached: what
    // the old one showed goes with it, a default printer's marks too.
    bool printerWent = false;
    if (::IsAnotherDevice(found.kind, app.portKind[port])) {
        printerWent = ForgetPortDevice(port);
        // A default printer followed here went with the old device, unless what this
        // identification found is the printer confirmed as the default just now.
        if (defaultMarked == 0) DefaultPrinterWithdrawn(port);
    }

    if (app.portKind[port] == 0) {
        // First identification here; a printer is published by the default-printer choice.
        if (found.kind != KindPrinter && found.kind != KindDefaultPrinter) Publish(found.kind | hi);
        app.portKind[port] = found.kind == KindGeneric ? -1 : found.kind;
    } else {
        // A known kind is not replaced by the generic one.
        if (found.kind == KindGeneric) return 1;
        Publish(found.kind | hi);
        app.portKind[port] = found.kind;
    }

    const std::int32_t stateBefore = record.state;
    if (defaultMarked == 0) {
        SetPortDevice(found.kind, port, found.DisplayName().view(), found.pictureKey.view(), 1, found.status);
        // An owned port (a device swapped in under its owner, or owned before it was
        // identified) is placed by the owner pass, so that the owner's tile shows the
        // device found here and not what the port held before.
        if (SwitchValues::OwnerBits(tick.D(port)) != 0) app.portOwner[port] = -1;
    } else {
        InvalidateAll();
    }
    if (stateBefore == 0 || stateBefore == 1) InvalidateRect(record.portRect);
    if (printerWent) CheckDefaultPrinter(tick.controller);
    if (check == 1) {
        CheckDefaultPrinter(tick.controller);
        // A printer the choice did not make the default is published as a printer: the
        // other computers count it, and do not make another printer the only one again.
        if (defaultPrinterPort != port && (tick.D(port) & 0x0F) != KindPrinter) Publish(KindPrinter | hi);
    }
    return 1;
}
