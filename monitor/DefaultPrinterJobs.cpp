// The default printer's queue read by enumeration (the older families and the spooler
// status message), and bringing it back from working offline after such a claim.
#include <vector>

#include "app/CMainFrame.h"
#include "platform/Backends.h"
#include "platform/spool/Spooler.h"

std::int32_t CMainFrame::DefaultPrinterHasJobs() {
    zp::spool::Spooler* spooler = zp::CurrentBackends().spooler;
    std::vector<zp::spool::PrinterInfo> printers;
    if (!spooler || !spooler->EnumPrinters(zp::spool::EnumScope::Default, printers) || printers.empty()) return 0;
    // Jobs on a queue that does not print over USB cannot print on the switch.
    return printers.front().jobCount != 0 && zp::spool::PrintsOverUsb(printers.front()) ? 1 : 0;
}

void CMainFrame::ResumeDefaultPrinterEnum() {
    zp::spool::Spooler* spooler = zp::CurrentBackends().spooler;
    std::vector<zp::spool::PrinterInfo> printers;
    if (!spooler || !spooler->EnumPrinters(zp::spool::EnumScope::Default, printers) || printers.empty()) return;
    auto printer = spooler->OpenPrinter(printers.front().name, zp::spool::Access::Default);
    zp::spool::PrinterInfo info;
    if (!printer || !printer->GetInfo(info)) return;
    // Setting the waiting status is how the spooler takes a printer back online.
    if ((info.attributes & zp::spool::kAttributeWorkOffline) != 0) printer->SetStatus(zp::spool::kStatusWaiting);
}
