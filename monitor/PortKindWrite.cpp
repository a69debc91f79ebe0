// A whole device value written to a port, owner and R mark included.
#include "app/CMainFrame.h"
#include "hubctl/ZellportHID.h"
#include "model/SwitchValues.h"

void CMainFrame::WritePortKind(zp::Handle controller, std::int32_t port, std::int32_t value) {
    if (port < 0 || port > 3) return;
    // A kind the switch refuses is written again from the next tick's resync, which
    // finds the picture ahead of the switch.
    if (SetDEDOruFeatures(controller, SwitchValues::DeviceUsage(port), value) != 1) resyncRequested = 1;
    // The read that follows the write lets the controller settle; its values are not needed.
    HubFeatures settled{};
    GetDEDOruFeatures(controller, &settled);
}
