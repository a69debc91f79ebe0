// An opened CUPS queue, on the connection of the spooler that opened it.
//
// Changing the queue needs an operator (a member of the server's system group when
// talking over its socket); the server's refusal is the call's failure.
#pragma once

#include <memory>
#include <string>

#include "platform/spool/Spooler.h"
#include "platform/spool/cups/CupsIpp.h"

namespace zp::spool::cups {

class CupsPrinter final : public Printer {
public:
    // None when the server cannot be reached or has no such queue.
    static std::unique_ptr<CupsPrinter> Open(const std::string& name, SharedConnection http);

    bool GetInfo(PrinterInfo& info) override;
    // The default attribute makes the queue the server's default (CUPS-Set-Default);
    // clearing work-offline resumes a stopped queue, setting it pauses the queue.
    bool SetAttributes(std::uint32_t attributes) override;
    // Waiting brings the queue back: a stopped queue is resumed (Resume-Printer) and a
    // queue that refuses jobs accepts them again (CUPS-Accept-Jobs). No other status
    // can be set on a CUPS queue.
    bool SetStatus(std::uint32_t status) override;
    // Pull notifications on the queue's jobs and state.
    std::unique_ptr<ChangeWatch> WatchChanges(std::uint32_t filter) override;

private:
    CupsPrinter(std::string name, SharedConnection http) : name_(std::move(name)), http_(std::move(http)) {}
    bool Admin(ipp_op_t operation);

    std::string name_;
    SharedConnection http_;
};

}  // namespace zp::spool::cups
