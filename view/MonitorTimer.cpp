// The interaction's hold on the monitor timer: the periodic refresh must not rebuild the
// model under a press or a drag.
#include "view/CUSBView.h"

#include "app/CMainFrame.h"

void CUSBView::StopMonitorTimer() {
    if (mainFrame_ == nullptr) return;
    mainFrame_->StopTimer();
    mainFrame_->HoldTimer(true);
}

void CUSBView::RestartMonitorTimer() {
    grabOffset = QPoint(0, 0);
    if (mainFrame_ == nullptr) return;
    mainFrame_->HoldTimer(false);
    mainFrame_->StartTimer();
}
