/*
 * Reads and changes one queue by IPP requests on the spooler's shared connection. Nothing about
 * the queue's state is kept between calls: each setter reads the record afresh and sends requests
 * only for what differs from it.
 */
#include "platform/spool/cups/CupsPrinter.h"

#include "platform/spool/cups/CupsChangeWatch.h"
#include "platform/spool/cups/CupsPrinterRecord.h"

namespace zp::spool::cups {

std::unique_ptr<CupsPrinter> CupsPrinter::Open(const std::string& name, SharedConnection http) {
    QueueRecord record;
    if (!http || !ReadQueueRecord(*http, name, record)) return nullptr;
    // Keeps the name as the server reports it, not as the caller typed it, because the change
    // watch compares it exactly with the names in events.
    return std::unique_ptr<CupsPrinter>(new CupsPrinter(record.info.name, std::move(http)));
}

bool CupsPrinter::GetInfo(PrinterInfo& info) {
    QueueRecord record;
    if (!ReadQueueRecord(*http_, name_, record)) return false;
    info = std::move(record.info);
    return true;
}

// Changes go to the "/admin/" resource, unlike the reads, which go to "/". A refusal by the server
// comes back as false.
bool CupsPrinter::Admin(ipp_op_t operation) {
    return Send(*http_, NewPrinterRequest(operation, name_), "/admin/");
}

bool CupsPrinter::SetAttributes(std::uint32_t attributes) {
    QueueRecord now;
    if (!ReadQueueRecord(*http_, name_, now)) return false;
    // In the lines below Admin stands before "&& ok", so a later request is still sent after an
    // earlier one failed; the result is true only if all of them succeeded.
    bool ok = true;
    if ((attributes & kAttributeDefault) && !(now.info.attributes & kAttributeDefault))
        ok = Admin(IPP_OP_CUPS_SET_DEFAULT) && ok;
    // A missing bit is an order too: attributes without work-offline resume a stopped queue, so
    // callers must pass the full set they want. A missing default bit, by contrast, changes
    // nothing.
    const bool offline = (attributes & kAttributeWorkOffline) != 0;
    if (offline && !now.stopped) ok = Admin(IPP_OP_PAUSE_PRINTER) && ok;
    if (!offline && now.stopped) ok = Admin(IPP_OP_RESUME_PRINTER) && ok;
    return ok;
}

bool CupsPrinter::SetStatus(std::uint32_t status) {
    if (status != kStatusWaiting) return false;
    QueueRecord now;
    if (!ReadQueueRecord(*http_, name_, now)) return false;
    bool ok = true;
    // libcups has no call for this: the request is the one cupsenable sends.
    if (now.stopped) ok = Admin(IPP_OP_RESUME_PRINTER) && ok;
    if (!now.accepting) ok = Admin(IPP_OP_CUPS_ACCEPT_JOBS) && ok;
    return ok;
}

std::unique_ptr<ChangeWatch> CupsPrinter::WatchChanges(std::uint32_t filter) {
    return CupsChangeWatch::Create(name_, filter, CupsChangeWatch::kLeaseSeconds, http_);
}

}  // namespace zp::spool::cups
