// The default printer's queue as the spooler thread last saw it (the older families and
// the spooler status message), and bringing it back from working offline after such a
// claim.
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "monitor/SpoolerThread.h"
#include "platform/spool/Spooler.h"

bool CMainFrame::ReadJobCount(zp::spool::Printer* printer, std::optional<std::int32_t>& count) {
    count.reset();
    if (printer == nullptr) return true;
    zp::spool::PrinterInfo info;
    if (!printer->GetInfo(info)) return false;
    count = info.jobCount;
    return true;
}

std::int32_t CMainFrame::DefaultPrinterHasJobs() {
    SpoolerThread* spooler = app_ ? app_->spooler() : nullptr;
    if (spooler == nullptr) return 0;
    // Kept current from now on, while a default USB printer is active.
    spooler->Follow(false);
    const std::optional<zp::spool::PrinterInfo> queue = spooler->DefaultQueue();
    // Jobs on a queue that does not print over USB cannot print on the switch.
    return queue && queue->jobCount != 0 && zp::spool::PrintsOverUsb(*queue) ? 1 : 0;
}

// The default printer is the thread's to find; bringing it back is the same request as
// after a claim on the watcher's signal.
void CMainFrame::ResumeDefaultPrinterEnum() { ResumeDefaultPrinter(); }
