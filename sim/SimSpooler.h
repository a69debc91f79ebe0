// The print spooler of one simulated computer: its printers and default printer as the
// world file lists them. Every call reads the file afresh; changes are written back.
// Use it from one thread at a time (the program's spooler thread).
#pragma once

#include <string>

#include "platform/spool/Spooler.h"
#include "sim/StateFile.h"

namespace zp::sim {

class SimSpooler final : public spool::Spooler {
public:
    SimSpooler(StateFile file, int pc);

    bool GetDefaultPrinterName(std::string& name) override;
    bool SetDefaultPrinterName(const std::string& name) override;
    bool EnumPrinters(spool::EnumScope scope, std::vector<spool::PrinterInfo>& printers) override;
    std::unique_ptr<spool::Printer> OpenPrinter(const std::string& name, spool::Access access) override;
    void AnnounceSettingsChange(const std::string& section) override;
    // The world file holds this spooler's printers and default.
    std::vector<std::string> SettingsFiles() override { return {file_.path()}; }

    // How often the desktop was told of a settings change (nobody listens in the simulator).
    int announcements() const { return announcements_; }

private:
    StateFile file_;
    int pc_;
    int announcements_ = 0;
};

}  // namespace zp::sim
