// The spooler on a CUPS server (libcups; the server is whatever libcups is told:
// CUPS_SERVER, client.conf, the default socket).
//
// The default printer is the one a user's print would go to: the user's own default
// (LPDEST, PRINTER, lpoptions) where one is set, otherwise the server's default.
// SetDefaultPrinterName sets the user's own default (lpoptions), the per-user setting;
// the server-wide default is set through an opened printer's default attribute
// (CUPS-Set-Default, an operator's request).
//
// One connection is kept and shared with the printers and watches it opens; every
// request on it is bounded in time and size (CupsIpp.h). Use it from one thread.
#pragma once

#include "platform/spool/Spooler.h"
#include "platform/spool/cups/CupsIpp.h"

namespace zp::spool::cups {

class CupsSpooler final : public Spooler {
public:
    // server: where every connection goes; empty: wherever libcups chooses at the time.
    explicit CupsSpooler(std::string server = {}) : http_(std::make_shared<Connection>(std::move(server))) {}
    bool GetDefaultPrinterName(std::string& name) override;
    bool SetDefaultPrinterName(const std::string& name) override;
    bool EnumPrinters(EnumScope scope, std::vector<PrinterInfo>& printers) override;
    std::unique_ptr<Printer> OpenPrinter(const std::string& name, Access access) override;
    // CUPS tells its subscribers itself when the server default changes, and a user's
    // default is a file its readers read afresh: there is nobody else to tell.
    void AnnounceSettingsChange(const std::string& section) override;

    bool Reachable() override { return !http_->failed(); }
    // lpoptions and client.conf, the user's and the server root's.
    std::vector<std::string> SettingsFiles() override;
    // client.conf may name another server: the kept connection goes.
    void SettingsChanged() override { http_->Drop(); }
    std::string ServerSocket() override;
    void AbandonCallsWhen(const std::atomic<bool>* flag) override { AbandonRequestsWhen(flag); }
    void EndCallsWithin(std::chrono::milliseconds limit) override {
        EndRequestsBy(std::chrono::steady_clock::now() + limit);
    }

private:
    SharedConnection http_;
};

}  // namespace zp::spool::cups
