// The system's default printer by name. The older families learn it by enumeration.
#include <string>
#include <vector>

#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "platform/Backends.h"
#include "platform/spool/Spooler.h"

std::int32_t CMainFrame::GetDefaultPrinterName(zp::FixedString<256>& buffer) {
    zp::spool::Spooler* spooler = zp::CurrentBackends().spooler;
    if (!spooler) return 0;
    const std::int32_t family = app_ ? app_->osFamily : 0;
    std::string name;
    if (family == 10 || family == 20) {
        std::vector<zp::spool::PrinterInfo> printers;
        if (!spooler->EnumPrinters(zp::spool::EnumScope::Default, printers) || printers.empty()) return 0;
        name = printers.front().name;
    } else if (!spooler->GetDefaultPrinterName(name)) {
        return 0;
    }
    if (name.empty()) return 0;
    buffer = name;
    return 1;
}
