// Making the default USB printer the system's default printer. The port record knows
// the device's name; the spooler's queue for it is the one whose driver names the
// device and whose port is a USB port.
#include <string>
#include <vector>

#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "platform/Backends.h"
#include "platform/spool/Spooler.h"
#include "view/CUSBView.h"

std::int32_t CUSBView::SetSystemDefaultPrinter(zp::FixedString<255>& text) {
    if (text.empty()) return 0;
    zp::spool::Spooler* spooler = zp::CurrentBackends().spooler;
    if (!spooler) return 0;

    std::vector<zp::spool::PrinterInfo> printers;
    if (spooler->EnumPrinters(zp::spool::EnumScope::Local, printers)) {
        for (const zp::spool::PrinterInfo& p : printers) {
            if (!p.driver.empty() && p.driver.find(text.view()) != std::string::npos &&
                p.port.find("USB") != std::string::npos) {
                text = p.name;
                break;
            }
        }
    }

    zp::FixedString<256> current;
    if (mainFrame_ && mainFrame_->GetDefaultPrinterName(current) == 1 && current.view() == text.view()) return 0;

    const std::int32_t family = mainFrame_ && mainFrame_->app() ? mainFrame_->app()->osFamily : 0;
    std::int32_t result = 0;
    if (family == 30 || family == 40) {
        result = spooler->SetDefaultPrinterName(text.str()) ? 1 : 0;
    } else if (auto printer = spooler->OpenPrinter(text.str(), zp::spool::Access::Default)) {
        zp::spool::PrinterInfo info;
        if (printer->GetInfo(info) && printer->SetAttributes(info.attributes | zp::spool::kAttributeDefault)) {
            result = 1;
            spooler->AnnounceSettingsChange("windows");
        }
    }
    spooler->AnnounceSettingsChange("");
    return result;
}
