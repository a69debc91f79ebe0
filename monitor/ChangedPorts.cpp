// A device swapped for another within one tick leaves the switch's attached bit as it
// was, so the presence pass alone would never notice. A change of this computer's tree
// says something moved: each port switched here is identified again, and one whose
// device is gone or is of another kind now is looked at again by the next tick.
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "hubctl/SwitchReading.h"
#include "hubctl/ZellportHID.h"
#include "model/DeviceKind.h"
#include "model/SwitchValues.h"
#include "monitor/PortIdentity.h"
#include "usbtopo/USBZellport.h"

namespace {

// Whether what is seen on a port now is the device the port's kind was taken from.
bool SameDevice(std::int32_t seenKind, std::int32_t knownKind) {
    // A known kind is never replaced by the generic one, and a generic device is
    // identified again on every tick anyway.
    if (seenKind == KindGeneric || knownKind == -1) return true;
    // A printer is published as the default printer or as a plain one.
    if (seenKind == KindPrinter) return knownKind == KindPrinter || knownKind == KindDefaultPrinter;
    return seenKind == knownKind;
}

}  // namespace

void CMainFrame::LookAgainAtChangedPorts(zp::Handle hub, zp::Handle controller) {
    if (app_ == nullptr || hub == nullptr) return;
    CSwitchApp& app = *app_;
    // The recorded selection may be a press behind: a port switched away since shows no
    // device here, and looked at again it would show its kind anew on every tick whose
    // tree changed (printer claims change it on every tick), which leaves every press to
    // a next tick that never comes. Without a reading the recorded selection decides.
    HubFeatures values{};
    const bool read = GetDEDOruFeatures(controller, &values) == 1;
    const SwitchReading reading(values);
    bool printerWent = false;
    for (std::int32_t i = 0; i < 4; ++i) {
        // Only a device this computer identified can have been swapped under it.
        if (app.portPresent[i] != SwitchValues::kAttachedBit || app.portKind[i] == 0) continue;
        if (app.portSelectedPC[i] != app.localPort) continue;
        if (read && !SwitchValues::SwitchedToThisComputer(reading.A(i))) continue;
        PortIdentity found;
        ReadPortIdentity(i, hub, found);
        if (found.status == PortNoDevice) {
            app.portPresent[i] = -1;
            continue;
        }
        if (SameDevice(found.kind, app.portKind[i])) continue;
        printerWent = ForgetGoneDevice(i) || printerWent;
        app.portPresent[i] = -1;
    }
    if (printerWent) CheckDefaultPrinter(controller);
}
