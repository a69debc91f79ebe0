// The switch is back: the timer runs again, and ownerships this computer was giving
// up while the switch was gone are given up now.
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "hubctl/SwitchReading.h"
#include "hubctl/ZellportHID.h"
#include "model/SwitchValues.h"

void CMainFrame::OnSwitchArrived(zp::Handle controller, HubFeatures& record) {
    StartTimer();
    removalHandled = 0;
    // Without the values the ownerships cannot be given up safely (a zeroed device value
    // written back would erase the kind); the tick's pending releases do it instead.
    if (GetDEDOruFeatures(controller, &record) != 1) return;
    const SwitchReading reading(record);
    NameHostPC(SwitchValues::ReaderUpstreamPort(reading.A(0)));

    CSwitchApp& app = *app_;
    // localPC as it was before this reading.
    const std::int32_t localPC = app.localPC;
    for (std::int32_t i = 0; i < 4; ++i) {
        if (app.portPending[i] == localPC && SwitchValues::OwnerComputer(reading.D(i)) == localPC)
            SetDEDOruFeatures(controller, SwitchValues::DeviceUsage(i), reading.D(i) & 0x1F);
    }
    if (releasePending != 0) {
        for (std::int32_t i = 0; i < 4; ++i) {
            if (app.portPending[i] != localPC && app.portPending[i] != 0) continue;
            SetDEDOruFeatures(controller, SwitchValues::DeviceUsage(i), reading.D(i) & 0x1F);
            releasePending = 0;
        }
    }
}
