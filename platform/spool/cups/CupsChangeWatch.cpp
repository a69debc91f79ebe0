/*
 * Follows one queue by pulling its events from the server and merging them into a single set of
 * change flags. Create subscribes, and Signalled and Next ask the server again only while nothing
 * is pending. Poll first renews the lease if it is due, then fetches events from nextSequence_ on.
 * What it learns stays in pendingFlags_, pending_ and lost_ until Next hands it over. The
 * destructor cancels the subscription on the same shared connection.
 */
#include "platform/spool/cups/CupsChangeWatch.h"

#include <cstring>

namespace zp::spool::cups {
namespace {

// Sent as notify-events. FlagsOfEvent has to tell these names apart, so a new job event without a
// test of its own there counts as a job change.
const char* const kWatchedEvents[] = {"job-created", "job-state-changed", "job-completed",
                                      "printer-state-changed"};

// The two exact job names are tested before the "job-" prefix, which would match them as well. So
// "job-completed" gives kChangeDeleteJob, while "job-state-changed" falls through to
// kChangeSetJob. A name without the prefix counts as a printer change.
std::uint32_t FlagsOfEvent(const char* event) {
    if (std::strcmp(event, "job-completed") == 0) return kChangeDeleteJob;
    if (std::strcmp(event, "job-created") == 0) return kChangeAddJob;
    if (std::strncmp(event, "job-", 4) == 0) return kChangeSetJob;
    return kChangePrinter;
}

}  // namespace

std::unique_ptr<CupsChangeWatch> CupsChangeWatch::Create(const std::string& printerName, std::uint32_t,
                                                         int leaseSeconds, SharedConnection http) {
    // Every event is subscribed to whatever the filter: the watcher's own rule tells a
    // deletion from the rest, as the flags show it.
    if (!http) http = std::make_shared<Connection>();
    // An empty name would make PrinterUri address the server itself instead of a queue.
    if (printerName.empty()) return nullptr;
    std::unique_ptr<CupsChangeWatch> watch(new CupsChangeWatch(printerName, std::move(http), leaseSeconds));
    if (!watch->Subscribe()) return nullptr;
    return watch;
}

CupsChangeWatch::~CupsChangeWatch() {
    // The id stays 0 until a subscription succeeds, so a watch that Create gives up on sends no
    // cancel request.
    if (subscription_ <= 0) return;
    IppMessage cancel = NewPrinterRequest(IPP_OP_CANCEL_SUBSCRIPTION, printer_);
    ippAddInteger(cancel.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id", subscription_);
    // The result is ignored: if the cancel does not get through, the lease still ends the
    // subscription on the server.
    Send(*http_, std::move(cancel), "/");
}

// Used for the first subscription and again by Poll when the server no longer knows the old one.
// The members change only after an id has been found, so a failed attempt leaves the previous
// state as it was.
bool CupsChangeWatch::Subscribe() {
    IppMessage request = NewPrinterRequest(IPP_OP_CREATE_PRINTER_SUBSCRIPTIONS, printer_);
    ippAddString(request.get(), IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-pull-method", nullptr, "ippget");
    ippAddStrings(request.get(), IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-events",
                  static_cast<int>(std::size(kWatchedEvents)), nullptr, kWatchedEvents);
    ippAddInteger(request.get(), IPP_TAG_SUBSCRIPTION, IPP_TAG_INTEGER, "notify-lease-duration", lease_);
    bool ok = false;
    IppMessage answer = Send(*http_, std::move(request), "/", ok);
    ipp_attribute_t* id = ok ? ippFindAttribute(answer.get(), "notify-subscription-id", IPP_TAG_INTEGER) : nullptr;
    if (!id) return false;
    subscription_ = ippGetInteger(id, 0);
    // A new subscription numbers its events from 1. Keeping the old count would ask the server to
    // skip the new events.
    nextSequence_ = 1;
    leaseStart_ = std::chrono::steady_clock::now();
    return true;
}

// Renews once half the lease has passed: a lease of 600 s gives 600 * 500 = 300000 ms, or five
// minutes. leaseStart_ moves only on success, so a failed renewal is tried again at each later
// Poll. Poll is the only caller, so no renewal happens while Signalled keeps answering from a
// pending change.
void CupsChangeWatch::RenewWhenDue() {
    if (std::chrono::steady_clock::now() - leaseStart_ < std::chrono::milliseconds(lease_ * 500)) return;
    IppMessage renew = NewPrinterRequest(IPP_OP_RENEW_SUBSCRIPTION, printer_);
    ippAddInteger(renew.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id", subscription_);
    ippAddInteger(renew.get(), IPP_TAG_SUBSCRIPTION, IPP_TAG_INTEGER, "notify-lease-duration", lease_);
    // A failed renewal shows at the next poll, which then subscribes again.
    if (Send(*http_, std::move(renew), "/")) leaseStart_ = std::chrono::steady_clock::now();
}

// True means that the server was asked, not that something changed; callers look at pending_ for
// that. On failure the pending state is left as it was.
bool CupsChangeWatch::Poll() {
    RenewWhenDue();
    IppMessage request = NewPrinterRequest(IPP_OP_GET_NOTIFICATIONS, printer_);
    ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-ids", subscription_);
    ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-sequence-numbers", nextSequence_);
    // With waiting off the server answers at once, even without events, so the shared connection
    // is not held up.
    ippAddBoolean(request.get(), IPP_TAG_OPERATION, "notify-wait", 0);
    bool ok = false;
    ipp_status_t status = IPP_STATUS_ERROR_INTERNAL;
    IppMessage answer = Send(*http_, std::move(request), "/", ok, &status);
    if (!ok) {
        // The subscription is gone (its lease ran out, or the server started afresh):
        // whatever happened meanwhile is lost.
        if (!answer || status != IPP_STATUS_ERROR_NOT_FOUND || !Subscribe()) return false;
        // There is no event to report here, so a printer change is made up to give the caller
        // something to react to, and lost_ marks it as incomplete.
        pending_ = true;
        lost_ = true;
        pendingFlags_ |= kChangePrinter;
        return true;
    }
    // One group per event. CUPS hands a printer's subscriber other queues' printer events
    // too: only what names the watched queue counts.
    bool first = true;
    std::uint32_t flags = 0;
    bool ours = false;
    // Settles one event once its attributes have been read, since the event name and the queue
    // name may come in either order. Another queue's event only sets otherQueues_, which
    // TakeOtherPrintersChanged reads and clears. A second call in a row does nothing because flags
    // is 0 by then.
    const auto endOfEvent = [&] {
        if (ours && flags != 0) {
            pendingFlags_ |= flags;
            pending_ = true;
        } else if (flags != 0) {
            otherQueues_ = true;
        }
        flags = 0;
        ours = false;
    };
    int events = 0;
    for (ipp_attribute_t* a = ippFirstAttribute(answer.get()); a; a = ippNextAttribute(answer.get())) {
        const char* name = ippGetName(a);
        if (ippGetGroupTag(a) != IPP_TAG_EVENT_NOTIFICATION || !name) {
            endOfEvent();
            continue;
        }
        if (std::strcmp(name, "notify-subscribed-event") == 0) {
            if (++events > kMaxEventsPerAnswer) break;
            if (const char* event = ippGetString(a, 0, nullptr)) flags |= FlagsOfEvent(event);
        } else if (std::strcmp(name, "printer-name") == 0) {
            const char* queue = ippGetString(a, 0, nullptr);
            // An exact comparison, so printer_ must be spelled as the server spells it.
            // CupsPrinter::Open sees to that by keeping the name from the server's answer.
            ours = queue && printer_ == queue;
        } else if (std::strcmp(name, "notify-sequence-number") == 0) {
            const int sequence = ippGetInteger(a, 0);
            // With nextSequence_ at 5, a first event numbered 8 means that 5 to 7 were dropped.
            // Only the first number in an answer is compared.
            if (first && sequence > nextSequence_) lost_ = true;
            first = false;
            // Moves forward only: after events 5, 6 and 7 the next request asks from 8, and a
            // lower number cannot bring old events back.
            if (sequence >= nextSequence_) nextSequence_ = sequence + 1;
        }
    }
    // The last event has no separator after it, so it is settled here.
    endOfEvent();
    return true;
}

// A failed poll reads as no signal. Once a change is pending, further calls send no request until
// Next has taken it.
bool CupsChangeWatch::Signalled() {
    if (!pending_) Poll();
    return pending_;
}

// Hands over the merged flags and clears them, except after a loss. Then a call without refresh
// reports discarded and keeps everything, and so does each such call after it, until one with
// refresh set takes the same flags and clears lost_. A successful poll without events returns true
// with changeFlags 0.
bool CupsChangeWatch::Next(std::uint32_t& changeFlags, bool refresh, bool& discarded) {
    if (!pending_ && !Poll()) return false;
    changeFlags = pendingFlags_;
    discarded = lost_ && !refresh;
    if (discarded) return true;
    pendingFlags_ = 0;
    pending_ = false;
    lost_ = false;
    return true;
}

}  // namespace zp::spool::cups
