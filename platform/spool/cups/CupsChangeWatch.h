// A change notification on one CUPS queue: an IPP subscription with pull delivery
// (ippget), asked for its events without waiting. The subscription has a finite lease
// that is renewed while the watch lives and is cancelled when it goes, so that a
// program that dies leaves nothing behind for long.
//
// CUPS ignores notify-wait, so a pull subscription alone must be asked on a timer.
// Where the system bus and the server's D-Bus notifier are there, a second subscription
// on the same queue and events pushes a signal for each event (CupsBusWake): the watch
// then offers the bus connection as its ready descriptor and is asked only when a
// signal came, or after kLongestQuiet without one. A quiet ask that finds events of
// the queue means the notifier does not speak for us (cupsd lets one notifier process
// speak at a time): the watch goes back to being asked every cycle.
//
// Only events that name the watched queue count. Events become change flags: a job
// that completed (printed, cancelled or aborted) is a deletion, a new job an addition,
// any other job state a job change, and anything the printer reports a printer change. Events the server dropped (a gap in the sequence
// numbers, or a subscription that vanished and had to be made again) are reported as
// discarded information.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "platform/spool/Spooler.h"
#include "platform/spool/cups/CupsBusWake.h"
#include "platform/spool/cups/CupsIpp.h"

namespace zp::spool::cups {

class CupsChangeWatch final : public ChangeWatch {
public:
    static constexpr int kLeaseSeconds = 600;
    // Events read from one answer at most; a server that sends more loses the rest.
    static constexpr int kMaxEventsPerAnswer = 1000;
    // A pushed watch is still asked this often when no signal comes: a server started
    // afresh has lost its subscriptions, and nothing of it says so.
    static constexpr std::chrono::seconds kLongestQuiet{60};

    // None when the server cannot be reached or refuses the subscription.
    // connection: the one to share; none makes one of its own.
    static std::unique_ptr<CupsChangeWatch> Create(const std::string& printerName, std::uint32_t filter,
                                                   int leaseSeconds = kLeaseSeconds,
                                                   SharedConnection connection = nullptr);
    ~CupsChangeWatch() override;

    bool Signalled() override;
    bool Next(std::uint32_t& changeFlags, bool refresh, bool& discarded) override;

    int subscriptionId() const { return subscription_; }
    // A new server default shows as another queue's printer event.
    bool TakeOtherPrintersChanged() override { return std::exchange(otherQueues_, false); }
    int ReadyDescriptor() override;
    std::chrono::milliseconds QuietLimit() override;
    bool pushed() const { return wake_ != nullptr; }

private:
    using Clock = std::chrono::steady_clock;
    CupsChangeWatch(std::string printerName, SharedConnection http, int leaseSeconds)
        : printer_(std::move(printerName)), http_(std::move(http)), lease_(leaseSeconds) {}
    // recipient: null for the pull subscription, otherwise the push one's URI. Returns
    // the subscription's id, 0 when refused.
    int CreateSubscription(const char* recipient);
    bool Subscribe();
    void StartPush();
    void StopPush();
    void Cancel(int subscription);
    bool Renew(int subscription);
    void RenewWhenDue();
    Clock::duration RenewalPeriod() const { return std::chrono::milliseconds(lease_ * 500); }
    // Fetches the events that arrived; false when the server cannot be asked.
    bool Poll();

    std::string printer_;
    SharedConnection http_;
    int lease_;
    int subscription_ = 0;
    int pushSubscription_ = 0;
    std::unique_ptr<CupsBusWake> wake_;
    int nextSequence_ = 1;
    Clock::time_point leaseStart_;
    Clock::time_point lastAsk_;
    bool polledOurs_ = false;
    std::uint32_t pendingFlags_ = 0;
    bool pending_ = false;
    bool lost_ = false;
    bool otherQueues_ = false;
};

}  // namespace zp::spool::cups
