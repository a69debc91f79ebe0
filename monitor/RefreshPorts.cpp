// After the switch comes back: every port is identified again and the assigned devices
// are placed with their computers, from values the tick has already read.
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "hubctl/SwitchReading.h"
#include "hubctl/ZellportHID.h"
#include "model/SwitchValues.h"
#include "monitor/SwitchActions.h"

void CMainFrame::RefreshPortDevices(zp::Handle controller, zp::Handle hub, const HubFeatures& values) {
    if (app_ == nullptr || controller == nullptr) return;
    app_->FillModelPorts(controller, hub, values);
}

void CMainFrame::RefreshPortPlacement(zp::Handle controller, HubFeatures& values) {
    if (app_ == nullptr || controller == nullptr) return;
    CSwitchApp& app = *app_;
    const SwitchReading reading(values);
    app.connectedMask = reading.M();
    app.UpdateConnectedPCs(reading.M(), 1);
    const std::int32_t b = SwitchValues::ReaderUpstreamPort(reading.A(0));
    if (app.localPort != b) app.localPort = b;
    // portPending and localPC stay as they are.
    for (std::int32_t i = 0; i < 4; ++i) {
        app.portSelectedPC[i] = SwitchValues::SelectedComputer(reading.A(i)) - 1;
        // An attached device this computer could not see yet stays to be looked at
        // again; one gone since is left to the presence pass, which takes it from the
        // tiles, the default printer's marks and the switch's value.
        if (SwitchValues::DeviceAttached(reading.A(i)) && app.portPresent[i] != -1)
            app.portPresent[i] = SwitchValues::kAttachedBit;
        app.portOwner[i] = SwitchValues::OwnerComputer(reading.D(i));
        app.portRedMark[i] = reading.D(i) & SwitchValues::kRedMarkBit;
    }
    // A device that followed a press while this computer could not reach the switch is
    // moved to the tile of the computer its port is switched to; its owner bits follow
    // it, or every other computer would keep it in the old owner's tile. Only a connected
    // computer is given it: for one that is not, the owner is erased and the device
    // stands in the hub box, as at start-up. A write the switch refuses is tried again by
    // the next tick's resync. An erase is kept in values, which the tick's passes read
    // next: with the old owner there, the owner pass would take it for a new one and put
    // the device back in that computer's tile.
    for (std::int32_t i = 0; i < 4; ++i) {
        const std::int32_t target = SwitchValues::SelectedComputer(reading.A(i));
        const std::int32_t owner = SwitchValues::OwnerComputer(reading.D(i));
        if (!SwitchValues::DeviceAttached(reading.A(i)) || owner == 0 || target == 0 || owner == target) continue;
        if (TakesFollowedDevice(target - 1)) {
            if (!zp::switching::WriteOwner(controller, values, i, target - 1, zp::switching::MarkOnGive::Keep).sent)
                resyncRequested = 1;
            continue;
        }
        const zp::switching::DeviceValueWrite w = zp::switching::WriteReleased(controller, values, i);
        if (!w.sent) {
            resyncRequested = 1;
            continue;
        }
        // The refill ran before the owner was erased: the next resync fills from the
        // value without it, so the default printer is chosen or withdrawn afresh.
        resyncRequested = 1;
        values.entries[4 + i].value = w.value;
        app.portOwner[i] = 0;
        app.portRedMark[i] = 0;
        ShowUnassigned(i);
    }
    app.PlaceSyncedPorts(values);
}
