/*
 * Turns the printer attributes of an IPP answer into queue records. ReadQueueRecords walks the
 * answer once, feeds each attribute to Apply and calls Finish when a printer group ends, because
 * some flags depend on several attributes. ReadQueueRecord sends the request for a single queue
 * and uses the same parser.
 */
#include "platform/spool/cups/CupsPrinterRecord.h"

#include <cctype>
#include <cstring>

#include "platform/spool/cups/CupsIpp.h"

namespace zp::spool::cups {
namespace {

// Looks through all values, as printer-state-reasons can hold several. A null attribute, which
// means the server sent none, gives false.
bool HasKeyword(ipp_attribute_t* attribute, const char* keyword) {
    for (int i = 0; attribute && i < ippGetCount(attribute); ++i) {
        const char* value = ippGetString(attribute, i, nullptr);
        if (value && std::strcmp(value, keyword) == 0) return true;
    }
    return false;
}

std::string Text(ipp_attribute_t* attribute) {
    const char* value = attribute ? ippGetString(attribute, 0, nullptr) : nullptr;
    return value ? value : "";
}

// The attribute must have a name; ReadQueueRecords checks that first. The reasons are only
// remembered here and judged in Finish, since they may come before or after printer-state. The
// pointer belongs to the answer and is valid only while that lives.
void Apply(ipp_attribute_t* a, QueueRecord& r, ipp_attribute_t*& reasons) {
    const char* name = ippGetName(a);
    if (std::strcmp(name, "printer-name") == 0) r.info.name = Text(a);
    else if (std::strcmp(name, "printer-make-and-model") == 0) r.info.driver = Text(a);
    else if (std::strcmp(name, "device-uri") == 0) r.info.port = PortText(Text(a));
    else if (std::strcmp(name, "printer-state") == 0) {
        const int state = ippGetInteger(a, 0);
        r.stopped = state == IPP_PSTATE_STOPPED;
        if (state == IPP_PSTATE_PROCESSING) r.info.status |= kStatusPrinting;
    } else if (std::strcmp(name, "printer-state-reasons") == 0) reasons = a;
    else if (std::strcmp(name, "printer-is-accepting-jobs") == 0) r.accepting = ippGetBoolean(a, 0) != 0;
    else if (std::strcmp(name, "queued-job-count") == 0) r.info.jobCount = ippGetInteger(a, 0);
    else if (std::strcmp(name, "printer-type") == 0 && (ippGetInteger(a, 0) & CUPS_PRINTER_DEFAULT))
        r.info.attributes |= kAttributeDefault;
}

// A "paused" reason counts as stopped even when the state says otherwise. A queue that is still
// processing its last job then gains kStatusPrinting (0x400) in Apply and kStatusPaused (0x1)
// here, so both bits are set.
void Finish(QueueRecord& r, ipp_attribute_t* reasons) {
    if (r.stopped || HasKeyword(reasons, "paused")) {
        r.stopped = true;
        r.info.attributes |= kAttributeWorkOffline;
        r.info.status |= kStatusPaused;
    }
    if (HasKeyword(reasons, "offline-report")) r.info.status |= kStatusOffline;
}

}  // namespace

// Both the single-queue and the list request ask for exactly these names. An attribute that Apply
// is to read must be listed here as well, or the server is not asked for it.
const std::vector<const char*>& RecordAttributes() {
    static const std::vector<const char*> attributes{
        "printer-name",  "printer-make-and-model", "device-uri",       "printer-state",
        "printer-state-reasons", "printer-is-accepting-jobs", "queued-job-count", "printer-type"};
    return attributes;
}

// "file:/dev/null" gives "FILE:". Text without a colon, with a colon in first place, or with a
// character before it that no scheme allows gives an empty string.
std::string PortText(std::string_view deviceUri) {
    const std::size_t colon = deviceUri.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string port;
    for (char c : deviceUri.substr(0, colon)) {
        // A scheme is letters, digits, '+', '-' and '.'; anything else is no scheme.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
        // The cast matters because toupper is undefined for negative char values.
        port += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return port + ':';
}

std::vector<QueueRecord> ReadQueueRecords(ipp_t* answer) {
    std::vector<QueueRecord> records;
    if (!answer) return records;
    bool inGroup = false;
    ipp_attribute_t* reasons = nullptr;
    for (ipp_attribute_t* a = ippFirstAttribute(answer); a; a = ippNextAttribute(answer)) {
        // libcups puts a nameless separator between groups. Without this check two neighbouring
        // queues would run together into one record.
        if (ippGetGroupTag(a) != IPP_TAG_PRINTER || !ippGetName(a)) {
            if (inGroup) Finish(records.back(), reasons);
            inGroup = false;
            continue;
        }
        if (!inGroup) {
            // inGroup is false here, so leaving the loop does not finish the last record a second
            // time.
            if (records.size() == kMaxQueues) break;
            records.emplace_back();
            // Otherwise a queue without reasons of its own would take over those of the queue
            // before it.
            reasons = nullptr;
            inGroup = true;
        }
        Apply(a, records.back(), reasons);
    }
    // The last group may end with the answer, with no separator to close it.
    if (inGroup) Finish(records.back(), reasons);
    return records;
}

// record is written only on success. An empty name is refused at once because it would address the
// server, and an answer without a printer name counts as failure.
bool ReadQueueRecord(Connection& http, const std::string& name, QueueRecord& record) {
    if (name.empty()) return false;
    IppMessage request = NewPrinterRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, name);
    const std::vector<const char*>& wanted = RecordAttributes();
    ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(wanted.size()), nullptr, wanted.data());
    bool ok = false;
    IppMessage answer = Send(http, std::move(request), "/", ok);
    if (!ok) return false;
    std::vector<QueueRecord> records = ReadQueueRecords(answer.get());
    if (records.empty() || records.front().info.name.empty()) return false;
    record = std::move(records.front());
    return true;
}

}  // namespace zp::spool::cups
