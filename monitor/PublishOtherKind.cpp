// A port that comes to this computer, or gets an owner here, may carry the kind of a
// device that left while nobody could see it. Printers are left to the default-printer
// choice, and a generic find to the kind the switch keeps.
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "model/DeviceKind.h"
#include "model/SwitchValues.h"
#include "monitor/PortIdentity.h"
#include "monitor/TickState.h"

void CMainFrame::PublishOtherKind(std::int32_t port, TickState& tick, const PortIdentity& found) {
    if (app_ == nullptr || port < 0 || port > 3) return;
    const std::int32_t held = SwitchValues::KindBits(tick.D(port));
    const auto isPrinter = [](std::int32_t kind) { return kind == KindPrinter || kind == KindDefaultPrinter; };
    if (found.kind == KindNone || found.kind == KindGeneric || found.kind == held) return;
    if (isPrinter(found.kind) || isPrinter(held)) {
        // A printer came or went: the next tick identifies the port as a new device, which
        // publishes the printer through the default-printer choice or lets the old one go.
        if (held != KindNone && held != KindGeneric && isPrinter(found.kind) != isPrinter(held))
            app_->portPresent[port] = -1;
        return;
    }
    if (tick.WriteD(port, found.kind | ::BitsKeptBeside(found.kind, tick.D(port)))) app_->portKind[port] = found.kind;
}
