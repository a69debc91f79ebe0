#include "platform/spool/cups/CupsSpooler.h"

#include "platform/spool/cups/CupsPrinter.h"
#include "platform/spool/cups/CupsPrinterRecord.h"
#include "platform/spool/cups/CupsUserDefault.h"

namespace zp::spool::cups {

// A chosen default that the server does not know gives false, with no fallback to the server's
// default; name then still holds the choice. Without a choice, name is the server's answer, or
// empty on failure.
bool CupsSpooler::GetDefaultPrinterName(std::string& name) {
    name = ChosenDefault();
    if (!name.empty()) {
        // Only a queue the server knows is a default printer.
        QueueRecord record;
        return ReadQueueRecord(*http_, name, record);
    }
    // Built without NewPrinterRequest because this operation is about no particular printer and
    // needs no printer-uri.
    IppMessage request(ippNewRequest(IPP_OP_CUPS_GET_DEFAULT));
    const char* wanted = "printer-name";
    ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, &wanted);
    bool ok = false;
    IppMessage answer = Send(*http_, std::move(request), "/", ok);
    ipp_attribute_t* printer = ok ? ippFindAttribute(answer.get(), "printer-name", IPP_TAG_NAME) : nullptr;
    const char* text = printer ? ippGetString(printer, 0, nullptr) : nullptr;
    name = text ? text : "";
    return !name.empty();
}

bool CupsSpooler::SetDefaultPrinterName(const std::string& name) {
    QueueRecord record;
    if (name.empty() || !ReadQueueRecord(*http_, name, record)) return false;
    // Stores the name as the server spells it, and only after the server has confirmed the queue.
    return WriteUserDefault(record.info.name);
}

// The list is cleared first, so it is empty after a failure. Scopes other than Default all get the
// full list of local queues.
bool CupsSpooler::EnumPrinters(EnumScope scope, std::vector<PrinterInfo>& printers) {
    printers.clear();
    if (scope == EnumScope::Default) {
        std::string name;
        QueueRecord record;
        // No default printer is an empty list, not a failure.
        if (!GetDefaultPrinterName(name)) return !http_->failed();
        // GetDefaultPrinterName yields only a name, so the record is read here. The queue may have
        // gone in between, which counts as failure.
        if (!ReadQueueRecord(*http_, name, record)) return false;
        printers.push_back(std::move(record.info));
        return true;
    }
    IppMessage request(ippNewRequest(IPP_OP_CUPS_GET_PRINTERS));
    const std::vector<const char*>& wanted = RecordAttributes();
    ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(wanted.size()), nullptr, wanted.data());
    // This computer's queues only: neither remote nor discovered ones.
    ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_ENUM, "printer-type", CUPS_PRINTER_LOCAL);
    // The mask picks the bits to compare. CUPS_PRINTER_LOCAL has no bit set, so a queue matches
    // only when its remote and discovered bits are both clear.
    ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_ENUM, "printer-type-mask",
                  CUPS_PRINTER_REMOTE | CUPS_PRINTER_DISCOVERED);
    bool ok = false;
    ipp_status_t status = IPP_STATUS_ERROR_INTERNAL;
    IppMessage answer = Send(*http_, std::move(request), "/", ok, &status);
    // A server without queues answers "not found".
    if (!ok) return answer && status == IPP_STATUS_ERROR_NOT_FOUND;
    // ReadQueueRecords stops at kMaxQueues, so at most 256 printers are listed.
    for (QueueRecord& r : ReadQueueRecords(answer.get())) printers.push_back(std::move(r.info));
    return true;
}

std::unique_ptr<Printer> CupsSpooler::OpenPrinter(const std::string& name, Access) {
    // Whether the user may change the printer shows only when a change is asked for.
    return CupsPrinter::Open(name, http_);
}

void CupsSpooler::AnnounceSettingsChange(const std::string&) {}

std::vector<std::string> CupsSpooler::SettingsFiles() { return ClientSettingsFiles(); }

std::string CupsSpooler::ServerSocket() {
    // A spooler given its own server talks to that one, whatever the settings name.
    const std::string& own = http_->server();
    if (own.empty()) return ServerSocketPath();
    return own.front() == '/' ? own : std::string();
}

}  // namespace zp::spool::cups
