// A computer without a print spooler: no printers, no default, nothing to set.
#pragma once

#include "platform/spool/Spooler.h"

namespace zp::spool {

class NoSpooler final : public Spooler {
public:
    bool GetDefaultPrinterName(std::string& name) override;
    bool SetDefaultPrinterName(const std::string& name) override;
    bool EnumPrinters(EnumScope scope, std::vector<PrinterInfo>& printers) override;
    std::unique_ptr<Printer> OpenPrinter(const std::string& name, Access access) override;
    void AnnounceSettingsChange(const std::string& section) override;
};

}  // namespace zp::spool
