// Starts the print-job watcher for the system's default printer as it is now, unless
// one runs already.
#include <string>

#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "platform/Backends.h"
#include "platform/spool/Spooler.h"

void CMainFrame::StartPrintWatcher() {
    if (app_ == nullptr) return;
    ProcessWords& words = app_->words();
    if (words.watcherRunning != 0) return;
    zp::spool::Spooler* spooler = zp::CurrentBackends().spooler;
    if (spooler == nullptr) return;
    std::string name;
    if (!spooler->GetDefaultPrinterName(name) || name.empty()) return;
    std::unique_ptr<zp::spool::Printer> printer = spooler->OpenPrinter(name, zp::spool::Access::Default);
    if (!printer) return;
    // Marked running before the thread exists: a thread that ends at once must leave 0
    // behind, not have its 0 overwritten by this 1.
    words.watcherRunning = 1;
    app_->printWatcher().Start(WatcherStartRecord{std::move(printer), &words});
}
