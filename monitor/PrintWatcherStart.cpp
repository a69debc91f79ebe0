// Starts the print-job watcher for the system's default printer unless one runs: the
// spooler thread follows the default printer's queue (re-pointed whenever the default
// changes) and publishes in spoolState. Without a default printer it ends at once.
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "monitor/SpoolerThread.h"

void CMainFrame::StartPrintWatcher() {
    if (app_ == nullptr) return;
    ProcessWords& words = app_->words();
    if (words.watcherRunning != 0) return;
    if (SpoolerThread* spooler = app_->spooler()) spooler->StartWatcher();
}
