// The watcher thread comes with the print-job watcher; until then a start is only
// counted, so that callers and tests can see it was asked for.
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"

void CMainFrame::StartPrintWatcher() {
    if (app_ && app_->words().watcherRunning != 0) return;
    ++watcherStartsAsked;
}
