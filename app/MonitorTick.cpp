// The timer's entry while the monitor is not part of the build: only the monitor timer's
// id is the monitor's, and its tick has nothing to act on yet.
#include "app/CMainFrame.h"

void CMainFrame::OnTimer(std::int32_t timerId) {
    if (timerId != kMonitorTimerId) return;
}
