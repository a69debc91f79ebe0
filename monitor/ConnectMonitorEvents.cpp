// The monitor's outside events: device changes and screen changes enter through the
// window-message hook, as the system's own messages would (the spooler's job changes
// come from the spooler thread, CSwitchApp::spooler).
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "monitor/DeviceEventPump.h"
#include "monitor/ScreenWatcher.h"
#include "monitor/WindowMessages.h"

void CMainFrame::ConnectMonitorEvents() {
    if (app_ == nullptr) return;
    if (app_->deviceEvents != nullptr) new DeviceEventPump(*app_->deviceEvents, [this] { OnUsbTreeChanged(); }, this);
    new ScreenWatcher(
        [this](int width, int height) { WindowProc(WM_DISPLAYCHANGE, 32, DisplayChangeParam(width, height)); }, this);
}

// The event source only says that the tree changed. The newer families are told just
// that; the older ones expect a removal or an arrival, and each of the two checks for
// the switch itself, so both are sent, the removal first.
void CMainFrame::OnUsbTreeChanged() {
    if (app_->osFamily == 30 || app_->osFamily == 40) {
        WindowProc(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
        return;
    }
    WindowProc(WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, 0);
    WindowProc(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0);
}

void CMainFrame::OnMonitorWake() {
    // The wake is spent, however it came (its single-shot timer, or called directly).
    monitorWake_.stop();
    if (app_ == nullptr || app_->words().appClosing != 0) return;
    OnUsbTreeChanged();
    // Still no switch, and nothing runs to find it: another look after a while.
    if (switchPresent == nullptr && !TimerRunning()) ArmMonitorWake();
}
