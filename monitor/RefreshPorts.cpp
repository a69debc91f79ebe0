// After the switch comes back: every port is identified again and the assigned devices
// are placed with their computers, from values the tick has already read.
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "hubctl/ZellportHID.h"
#include "model/SwitchValues.h"

void CMainFrame::RefreshPortDevices(zp::Handle controller, zp::Handle hub, const HubFeatures& values) {
    if (app_ == nullptr || controller == nullptr) return;
    app_->FillModelPorts(controller, hub, values);
}

void CMainFrame::RefreshPortPlacement(zp::Handle controller, const HubFeatures& values) {
    if (app_ == nullptr || controller == nullptr) return;
    CSwitchApp& app = *app_;
    const auto A = [&](std::int32_t i) { return static_cast<std::int32_t>(values.entries[i].value); };
    const auto D = [&](std::int32_t i) { return static_cast<std::int32_t>(values.entries[4 + i].value); };
    const auto M = static_cast<std::int32_t>(values.entries[8].value);
    app.connectedMask = M;
    app.UpdateConnectedPCs(M, 1);
    const std::int32_t b = SwitchValues::ReaderUpstreamPort(A(0));
    if (app.localPort != b) app.localPort = b;
    // portPending and localPC stay as they are.
    for (std::int32_t i = 0; i < 4; ++i) {
        app.portSelectedPC[i] = SwitchValues::SelectedComputer(A(i)) - 1;
        // An attached device this computer could not see yet stays to be looked at again.
        if (!(app.portPresent[i] == -1 && SwitchValues::DeviceAttached(A(i))))
            app.portPresent[i] = A(i) & SwitchValues::kAttachedBit;
        app.portOwner[i] = SwitchValues::OwnerComputer(D(i));
        app.portRedMark[i] = D(i) & SwitchValues::kRedMarkBit;
    }
    app.PlaceSyncedPorts(values);
}
