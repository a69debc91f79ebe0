// The main frame's window-message hook: the display, spooler and device-change messages
// are acted on here, then every message goes on to the framework's own handling.
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "monitor/WindowMessages.h"

std::intptr_t CMainFrame::WindowProc(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (app_ != nullptr) {
        const zp::ScopedBackends backends = app_->EnterBackends();
        switch (message) {
            case WM_DISPLAYCHANGE: OnDisplayChange(lParam); break;
            case WM_SPOOLERSTATUS: OnSpoolerStatus(lParam); break;
            case WM_DEVICECHANGE: OnDeviceChange(wParam); break;
            default: break;
        }
    }
    // Qt has no procedure of its own for these numbers: its answer to each is 0.
    return 0;
}
