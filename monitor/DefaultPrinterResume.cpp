// Brings the system's default printer back from working offline after a claim made on
// the watcher's signal.
#include <string>

#include "app/CMainFrame.h"
#include "platform/Backends.h"
#include "platform/spool/Spooler.h"

void CMainFrame::ResumeDefaultPrinter() {
    zp::spool::Spooler* spooler = zp::CurrentBackends().spooler;
    std::string name;
    if (spooler == nullptr || !spooler->GetDefaultPrinterName(name) || name.empty()) return;
    std::unique_ptr<zp::spool::Printer> printer = spooler->OpenPrinter(name, zp::spool::Access::AllAccess);
    zp::spool::PrinterInfo info;
    if (!printer || !printer->GetInfo(info)) return;
    if ((info.attributes & zp::spool::kAttributeWorkOffline) != 0) printer->SetStatus(zp::spool::kStatusWaiting);
}
