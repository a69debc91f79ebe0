/*
 * Watches one print queue through a pull subscription on the server, and turns the events read
 * from it into change flags. Signalled asks whether something waits, Poll fetches events and
 * gathers them in pendingFlags_, and Next hands them out and clears them. A second, push
 * subscription only tells Signalled when a poll is worthwhile; while wake_ is empty, each
 * Signalled call with nothing pending polls. Both subscriptions run on leases that Poll renews,
 * and a pull subscription the server no longer knows is made anew and reported as lost
 * information.
 */
#include "platform/spool/cups/CupsChangeWatch.h"

#include <algorithm>
#include <cstring>

namespace zp::spool::cups {
namespace {

const char* const kWatchedEvents[] = {"job-created", "job-state-changed", "job-completed",
                                      "printer-state-changed"};

// The two exact names must be tested before the "job-" prefix, which they also match:
// "job-state-changed" falls through to kChangeSetJob, "printer-state-changed" to kChangePrinter.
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
    if (printerName.empty()) return nullptr;
    std::unique_ptr<CupsChangeWatch> watch(new CupsChangeWatch(printerName, std::move(http), leaseSeconds));
    // Without the pull subscription there is nothing to read, so no watch; a failed push only
    // means polling.
    if (!watch->Subscribe()) return nullptr;
    watch->StartPush();
    return watch;
}

CupsChangeWatch::~CupsChangeWatch() {
    Cancel(pushSubscription_);
    Cancel(subscription_);
}

void CupsChangeWatch::Cancel(int subscription) {
    if (subscription <= 0) return;
    IppMessage cancel = NewPrinterRequest(IPP_OP_CANCEL_SUBSCRIPTION, printer_);
    ippAddInteger(cancel.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id", subscription);
    Send(*http_, std::move(cancel), "/");
}

// With a recipient the events are pushed there, without one they wait to be fetched. Returns 0 on
// failure, which callers and Cancel treat as no subscription.
int CupsChangeWatch::CreateSubscription(const char* recipient) {
    IppMessage request = NewPrinterRequest(IPP_OP_CREATE_PRINTER_SUBSCRIPTIONS, printer_);
    if (recipient)
        ippAddString(request.get(), IPP_TAG_SUBSCRIPTION, IPP_TAG_URI, "notify-recipient-uri", nullptr, recipient);
    else
        ippAddString(request.get(), IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-pull-method", nullptr, "ippget");
    ippAddStrings(request.get(), IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-events",
                  static_cast<int>(std::size(kWatchedEvents)), nullptr, kWatchedEvents);
    ippAddInteger(request.get(), IPP_TAG_SUBSCRIPTION, IPP_TAG_INTEGER, "notify-lease-duration", lease_);
    bool ok = false;
    IppMessage answer = Send(*http_, std::move(request), "/", ok);
    ipp_attribute_t* id = ok ? ippFindAttribute(answer.get(), "notify-subscription-id", IPP_TAG_INTEGER) : nullptr;
    return id ? ippGetInteger(id, 0) : 0;
}

bool CupsChangeWatch::Subscribe() {
    subscription_ = CreateSubscription(nullptr);
    if (subscription_ <= 0) return false;
    // The server numbers each subscription's events from 1, so a count kept from an earlier
    // subscription would skip new events.
    nextSequence_ = 1;
    leaseStart_ = lastAsk_ = Clock::now();
    return true;
}

void CupsChangeWatch::StartPush() {
    wake_ = CupsBusWake::Open();
    // A server without the notifier refuses the scheme.
    if (wake_) pushSubscription_ = CreateSubscription("dbus://");
    if (pushSubscription_ <= 0) StopPush();
}

// Clears the id and the connection together: with wake_ still set but no push subscription,
// Signalled would wait for signals that never come.
void CupsChangeWatch::StopPush() {
    Cancel(pushSubscription_);
    pushSubscription_ = 0;
    wake_.reset();
}

bool CupsChangeWatch::Renew(int subscription) {
    IppMessage renew = NewPrinterRequest(IPP_OP_RENEW_SUBSCRIPTION, printer_);
    ippAddInteger(renew.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id", subscription);
    ippAddInteger(renew.get(), IPP_TAG_SUBSCRIPTION, IPP_TAG_INTEGER, "notify-lease-duration", lease_);
    return Send(*http_, std::move(renew), "/");
}

// leaseStart_ moves only when the pull renewal succeeds, so a failed one is tried again at the
// next poll.
void CupsChangeWatch::RenewWhenDue() {
    if (Clock::now() - leaseStart_ < RenewalPeriod()) return;
    // A push subscription that cannot be renewed is given up: the timer takes over.
    if (pushSubscription_ > 0 && !Renew(pushSubscription_)) StopPush();
    // A failed renewal shows at the next poll, which then subscribes again.
    if (Renew(subscription_)) leaseStart_ = Clock::now();
}

int CupsChangeWatch::ReadyDescriptor() { return wake_ ? wake_->fd() : -1; }

std::chrono::milliseconds CupsChangeWatch::QuietLimit() {
    // Rounded up, so a remainder of 0.4 ms counts as 1 ms and Signalled does not poll before the
    // time is over; a time already past gives 0.
    const auto left = lastAsk_ + std::min<Clock::duration>(RenewalPeriod(), kLongestQuiet) - Clock::now();
    return std::max(std::chrono::milliseconds(0), std::chrono::ceil<std::chrono::milliseconds>(left));
}

// True when the server's answer was read, even if it held nothing about this queue; pending_ tells
// whether it did.
bool CupsChangeWatch::Poll() {
    RenewWhenDue();
    // Set before the request goes out, so a failed poll also starts a new quiet period.
    lastAsk_ = Clock::now();
    polledOurs_ = false;
    IppMessage request = NewPrinterRequest(IPP_OP_GET_NOTIFICATIONS, printer_);
    ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-ids", subscription_);
    ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-sequence-numbers", nextSequence_);
    // The server answers at once instead of holding the request until an event comes.
    ippAddBoolean(request.get(), IPP_TAG_OPERATION, "notify-wait", 0);
    bool ok = false;
    ipp_status_t status = IPP_STATUS_ERROR_INTERNAL;
    IppMessage answer = Send(*http_, std::move(request), "/", ok, &status);
    if (!ok) {
        // The subscription is gone (its lease ran out, or the server started afresh):
        // whatever happened meanwhile is lost.
        if (!answer || status != IPP_STATUS_ERROR_NOT_FOUND) return false;
        // The push subscription is made again with it (a server started afresh has
        // lost both).
        StopPush();
        if (!Subscribe()) return false;
        StartPush();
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
    // Judged only at the end of a group, since the event and the queue's name are separate
    // attributes. Groups without an event, such as the answer's own header, leave no trace.
    const auto endOfEvent = [&] {
        if (ours && flags != 0) {
            pendingFlags_ |= flags;
            pending_ = true;
            polledOurs_ = true;
        } else if (flags != 0) {
            otherQueues_ = true;
        }
        flags = 0;
        ours = false;
    };
    int events = 0;
    for (ipp_attribute_t* a = ippFirstAttribute(answer.get()); a; a = ippNextAttribute(answer.get())) {
        const char* name = ippGetName(a);
        // The nameless separator between two groups ends an event here too.
        if (ippGetGroupTag(a) != IPP_TAG_EVENT_NOTIFICATION || !name) {
            endOfEvent();
            continue;
        }
        if (std::strcmp(name, "notify-subscribed-event") == 0) {
            if (++events > kMaxEventsPerAnswer) break;
            if (const char* event = ippGetString(a, 0, nullptr)) flags |= FlagsOfEvent(event);
        } else if (std::strcmp(name, "printer-name") == 0) {
            const char* queue = ippGetString(a, 0, nullptr);
            ours = queue && printer_ == queue;
        } else if (std::strcmp(name, "notify-sequence-number") == 0) {
            const int sequence = ippGetInteger(a, 0);
            // Only the first event can show a gap: with nextSequence_ at 5 and a first event
            // numbered 8, events 5 to 7 are gone, and the next request starts at 9.
            if (first && sequence > nextSequence_) lost_ = true;
            first = false;
            if (sequence >= nextSequence_) nextSequence_ = sequence + 1;
        }
    }
    // No separator follows the last group, so its event is closed here.
    endOfEvent();
    return true;
}

bool CupsChangeWatch::Signalled() {
    if (pending_) return true;
    if (!wake_) {
        Poll();
        return pending_;
    }
    const bool woken = wake_->TakeSignals();
    if (!wake_->Connected()) {
        // Signals may have been lost with the bus, so the queue is polled at once, and on every
        // later call.
        StopPush();
        Poll();
        return pending_;
    }
    if (!woken && QuietLimit().count() > 0) return false;
    // This may reset wake_, through a failed renewal or a new subscription, so it is tested again
    // below.
    Poll();
    // Events of the queue that no signal announced (one may still be on its way).
    if (!woken && polledOurs_ && wake_ && !wake_->TakeSignals()) StopPush();
    return pending_;
}

// Flags of several events come merged: an added and a deleted job give 0x100 | 0x400 = 0x500.
// After a loss, a call without refresh reports discarded and keeps everything pending; only the
// call with refresh clears it.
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
