#include "platform/spool/NoSpooler.h"

namespace zp::spool {

bool NoSpooler::GetDefaultPrinterName(std::string& name) {
    name.clear();
    return false;
}

bool NoSpooler::SetDefaultPrinterName(const std::string&) { return false; }

// An empty list read successfully: there are simply no printers.
bool NoSpooler::EnumPrinters(EnumScope, std::vector<PrinterInfo>& printers) {
    printers.clear();
    return true;
}

std::unique_ptr<Printer> NoSpooler::OpenPrinter(const std::string&, Access) { return nullptr; }

void NoSpooler::AnnounceSettingsChange(const std::string&) {}

}  // namespace zp::spool
