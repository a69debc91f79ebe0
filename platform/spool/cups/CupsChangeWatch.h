// A change notification on one CUPS queue: an IPP subscription with pull delivery
// (ippget), asked for its events without waiting. The subscription has a finite lease
// that is renewed while the watch lives and is cancelled when it goes, so that a
// program that dies leaves nothing behind for long.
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
#include "platform/spool/cups/CupsIpp.h"

namespace zp::spool::cups {

class CupsChangeWatch final : public ChangeWatch {
public:
    static constexpr int kLeaseSeconds = 600;
    // Events read from one answer at most; a server that sends more loses the rest.
    static constexpr int kMaxEventsPerAnswer = 1000;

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

private:
    CupsChangeWatch(std::string printerName, SharedConnection http, int leaseSeconds)
        : printer_(std::move(printerName)), http_(std::move(http)), lease_(leaseSeconds) {}
    bool Subscribe();
    void RenewWhenDue();
    // Fetches the events that arrived; false when the server cannot be asked.
    bool Poll();

    std::string printer_;
    SharedConnection http_;
    int lease_;
    int subscription_ = 0;
    int nextSequence_ = 1;
    std::chrono::steady_clock::time_point leaseStart_;
    std::uint32_t pendingFlags_ = 0;
    bool pending_ = false;
    bool lost_ = false;
    bool otherQueues_ = false;
};

}  // namespace zp::spool::cups
