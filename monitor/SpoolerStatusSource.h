// Where the spooler-status message comes from: the spooler tells top-level windows the
// jobs left whenever a job joins or leaves a queue. Here the default printer's queue is
// looked at once a second from the Qt loop (a change notification asked without
// waiting), and a job change becomes WM_SPOOLERSTATUS with the jobs left, handed to the
// main frame's WindowProc. The queue followed is the default printer of the moment.
// A look that keeps the Qt loop waiting (a spooler that answers slowly or not at all)
// makes the source rest for a while, so that the window stays responsive.
#pragma once

#include <QTimer>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/spool/Spooler.h"

class CMainFrame;

class SpoolerStatusSource {
public:
    static constexpr int kPeriodMs = 1000;
    static constexpr int kSlowLookMs = 250;
    static constexpr int kRestMs = 30000;

    explicit SpoolerStatusSource(CMainFrame& frame);
    ~SpoolerStatusSource();
    SpoolerStatusSource(const SpoolerStatusSource&) = delete;
    SpoolerStatusSource& operator=(const SpoolerStatusSource&) = delete;

    void Start();
    void Stop();
    bool Running() const { return timer_.isActive(); }
    // One look at the queue; true when it sent the message.
    bool Poll();
    bool Resting() const { return std::chrono::steady_clock::now() < restUntil_; }

private:
    void Follow(zp::spool::Spooler& spooler, const std::string& name);
    bool Look(std::int32_t& jobsLeft);

    CMainFrame& frame_;
    QTimer timer_;
    std::string followed_;
    std::unique_ptr<zp::spool::Printer> printer_;
    std::unique_ptr<zp::spool::ChangeWatch> watch_;
    std::chrono::steady_clock::time_point restUntil_{};
};
