// A change of this computer's device tree. The newer families get one "something
// changed" message and look for the switch themselves; the older ones get arrivals and
// removals.
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "hubctl/ZellportHID.h"
#include "model/SwitchValues.h"
#include "monitor/WindowMessages.h"

void CMainFrame::OnDeviceChange(std::uintptr_t wParam) {
    CSwitchApp& app = *app_;
    if (app.osFamily == 30 || app.osFamily == 40) {
        if (wParam != DBT_DEVNODES_CHANGED || app.switchBusy != 0) return;
        zp::Handle hub = app.OpenSwitch();
        if (hub == nullptr) {
            OnSwitchRemoved();
            return;
        }
        HubFeatures record{};
        // Asked twice, as the tick does: one failed open must not hide the switch's arrival.
        zp::Handle controller = app.OpenSwitchHID(hub);
        if (controller == nullptr) controller = app.OpenSwitchHID(hub);
        if (controller == nullptr) {
            zp::CloseHandle(hub);
            OnSwitchRemoved();
            // Its hub is there: the switch is looked for again after a while.
            ArmMonitorWake();
            return;
        }
        if (SetDEDOruFeatures(controller, SwitchValues::ControlUsage(0), 0) != 0) {
            if (switchPresent == nullptr) {
                switchPresent = hub;
                OnSwitchArrived(controller, record);
            } else {
                LookAgainAtChangedPorts(hub, controller);
                ResumeParkedTimer();
            }
        } else if (switchPresent == nullptr) {
            ArmMonitorWake();
        } else {
            // The switch took no write: what changed below it is looked at by the next
            // tick that reaches it, through the resync; a timer parked by failed opens
            // must run for that tick to come.
            resyncRequested = 1;
            ResumeParkedTimer();
        }
        zp::CloseHandle(controller);
        zp::CloseHandle(hub);
        return;
    }

    if (wParam == DBT_DEVICEARRIVAL) {
        if (app.switchBusy != 0) return;
        if (switchPresent != nullptr) {
            // Only whether the switch is still there is kept.
            zp::Handle hub = app.OpenSwitch();
            switchPresent = hub;
            if (hub == nullptr) return;
            if (zp::Handle controller = app.OpenSwitchHID(hub)) {
                LookAgainAtChangedPorts(hub, controller);
                zp::CloseHandle(controller);
                ResumeParkedTimer();
            }
            zp::CloseHandle(hub);
            return;
        }
        zp::Handle hub = app.OpenSwitch();
        switchPresent = hub;
        if (hub == nullptr) return;
        HubFeatures record{};
        zp::Handle controller = app.OpenSwitchHID(hub);
        if (controller == nullptr) controller = app.OpenSwitchHID(hub);
        if (controller != nullptr) {
            OnSwitchArrived(controller, record);
            zp::CloseHandle(controller);
        } else {
            switchPresent = nullptr;
            ArmMonitorWake();
        }
        zp::CloseHandle(hub);
    } else if (wParam == DBT_DEVICEREMOVECOMPLETE) {
        OnSwitchRemoved();
    }
}
