#include "platform/spool/cups/CupsSpooler.h"

#include "platform/spool/cups/CupsIpp.h"
#include "platform/spool/cups/CupsPrinter.h"
#include "platform/spool/cups/CupsPrinterRecord.h"

namespace zp::spool::cups {

bool CupsSpooler::GetDefaultPrinterName(std::string& name) {
    Connection http = Connect();
    if (!http) return false;
    cups_dest_t* dest = cupsGetNamedDest(http.get(), nullptr, nullptr);
    if (!dest) return false;
    name = dest->name ? dest->name : "";
    cupsFreeDests(1, dest);
    return !name.empty();
}

bool CupsSpooler::SetDefaultPrinterName(const std::string& name) {
    if (name.empty()) return false;
    Connection http = Connect();
    if (!http) return false;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http.get(), &dests);
    bool done = false;
    if (cupsGetDest(name.c_str(), nullptr, count, dests)) {
        cupsSetDefaultDest(name.c_str(), nullptr, count, dests);
        done = cupsSetDests2(http.get(), count, dests) == 0;
    }
    cupsFreeDests(count, dests);
    return done;
}

bool CupsSpooler::EnumPrinters(EnumScope scope, std::vector<PrinterInfo>& printers) {
    printers.clear();
    Connection http = Connect();
    if (!http) return false;
    if (scope == EnumScope::Default) {
        std::string name;
        QueueRecord record;
        // No default printer is an empty list, not a failure.
        if (!GetDefaultPrinterName(name)) return true;
        if (!ReadQueueRecord(http.get(), name, record)) return false;
        printers.push_back(std::move(record.info));
        return true;
    }
    IppMessage request(ippNewRequest(IPP_OP_CUPS_GET_PRINTERS));
    const std::vector<const char*>& wanted = RecordAttributes();
    ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(wanted.size()), nullptr, wanted.data());
    // This computer's queues only: neither remote nor discovered ones.
    ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_ENUM, "printer-type", CUPS_PRINTER_LOCAL);
    ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_ENUM, "printer-type-mask",
                  CUPS_PRINTER_REMOTE | CUPS_PRINTER_DISCOVERED);
    bool ok = false;
    IppMessage answer = Send(http.get(), std::move(request), "/", ok);
    // A server without queues answers "not found".
    if (!ok) return cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
    for (QueueRecord& r : ReadQueueRecords(answer.get())) printers.push_back(std::move(r.info));
    return true;
}

std::unique_ptr<Printer> CupsSpooler::OpenPrinter(const std::string& name, Access) {
    // Whether the user may change the printer shows only when a change is asked for.
    return CupsPrinter::Open(name);
}

void CupsSpooler::AnnounceSettingsChange(const std::string&) {}

}  // namespace zp::spool::cups
