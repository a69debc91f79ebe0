// The spooler reports jobs left on a printer: when the default printer has jobs, its
// port is claimed for this computer.
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"

void CMainFrame::OnSpoolerStatus(std::intptr_t lParam) {
    // The number of jobs left, a signed 32-bit value.
    if (static_cast<std::int32_t>(lParam) <= 0 || DefaultPrinterHasJobs() != 1) return;
    zp::Handle hub = app_->OpenSwitch();
    if (hub == nullptr) return;
    zp::Handle controller = app_->OpenSwitchHID(hub);
    if (controller == nullptr) {
        zp::CloseHandle(hub);
        return;
    }
    std::int32_t idx = -1;
    if (CountPrinterPorts(idx) != 0) {
        printerPortCount = 0;
        ClaimForWaitingJob(controller, true);
    }
    zp::CloseHandle(controller);
    zp::CloseHandle(hub);
}
