// A device went away. If it was the switch, the picture is emptied and painted at
// once, and the timer parks until the switch comes back or the monitor's wake finds it.
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "model/CUSBDoc.h"
#include "model/ComputerName.h"
#include "res/strings/StringTable.h"
#include "view/CUSBView.h"

void CMainFrame::OnSwitchRemoved() {
    CSwitchApp& app = *app_;
    if (app.osFamily == 30 || app.osFamily == 40) {
        switchPresent = nullptr;
    } else if (zp::Handle hub = app.OpenSwitch(); hub == nullptr) {
        switchPresent = nullptr;
    } else {
        zp::Handle controller = app.OpenSwitchHID(hub);
        if (controller == nullptr) {
            switchPresent = nullptr;
        } else {
            zp::CloseHandle(controller);
        }
        zp::CloseHandle(hub);
    }
    // Another device went away.
    if (switchPresent != nullptr) return;

    if (releasePending == 0) {
        for (std::int32_t i = 0; i < 4; ++i) {
            if (app.portPending[i] == app.localPC) releasePending = 1;
        }
    }
    if (app.hubLevel > 0) return;

    CUSBDoc& doc = *document();
    for (std::int32_t pc = 0; pc < 4; ++pc) {
        if (doc.pcs[pc].name != kHostPCName) continue;
        app.MakeUniqueName(pc);
        break;
    }
    if (removalHandled != 0) return;

    ResetModel();
    app.connectedMask = 0;
    app.passesMask = 0;
    maskChanged = 0;
    defaultPrinterPortActive = 0;
    claimCount = 0;
    defaultPrinterPort = -1;
    notConnected = 1;
    refreshTitle = 1;
    resyncPass = 1;
    setWindowTitle(QString::fromLocal8Bit(zp::res::LoadString(zp::res::kIdsAppName).c_str()));
    resyncRequested = 1;

    // Painted at once, not asked for.
    if (CUSBView* view = activeView()) view->RedrawNow();
    StopTimer();
    // Should the arrival never be heard of, the monitor's wake looks again.
    ArmMonitorWake();
    removalHandled = 1;
}
