// The interaction's hold on the monitor timer: the periodic refresh must not rebuild the
// model under a press or a drag.
#include "view/CUSBView.h"

#include "app/CMainFrame.h"

void CUSBView::StopMonitorTimer() {
    if (mainFrame_ != nullptr) mainFrame_->StopTimer();
}

void CUSBView::RestartMonitorTimer() {
    grabOffset = QPoint(0, 0);
    if (mainFrame_ != nullptr) mainFrame_->StartTimer();
}
