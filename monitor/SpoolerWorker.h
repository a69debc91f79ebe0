// The spooler thread's own work: its loop, the requests carried out, the default
// printer's queue followed, and the rest after a call that did not reach the spooler.
// Everything here runs on the spooler thread; only SpoolerThread's locked fields and
// the process words are shared.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "monitor/SpoolerThread.h"

class SpoolerWorker {
public:
    SpoolerWorker(SpoolerThread& owner, zp::spool::Spooler& spooler, SpoolerThread::JobsChanged jobsChanged)
        : owner_(owner), spooler_(spooler), jobsChanged_(std::move(jobsChanged)) {}
    void Run();

private:
    using Clock = std::chrono::steady_clock;

    // After every call: false (and a rest to come) when it did not reach the spooler.
    bool Reached();
    void RefreshDefault();
    void CarryOut(const SpoolerThread::DefaultRequest& request);
    void Resume();
    void FollowQueue(bool watcher);
    // onlyWhileDisabled: stop only if watcherEnabled is still 0 (checked under the lock
    // that StartWatcher takes, so that a watcher started meanwhile is never lost).
    void StopFollowing(bool onlyWhileDisabled = false);
    // The watcher that ended for want of a default printer starts again once one is
    // read, while a default USB printer is still active.
    void RestartWatcherForNewDefault();
    void Publish(const std::optional<zp::spool::PrinterInfo>& queue);
    // How long to sleep: -1 for as long as nothing wakes the thread.
    int WaitMs(bool following) const;

    SpoolerThread& owner_;
    zp::spool::Spooler& spooler_;
    SpoolerThread::JobsChanged jobsChanged_;

    std::unique_ptr<zp::spool::Printer> printer_;
    std::unique_ptr<zp::spool::ChangeWatch> watch_;
    std::string watched_;
    bool defaultDirty_ = true;
    bool failed_ = false;
    std::optional<SpoolerThread::DefaultRequest> pendingDefault_;
    bool pendingResume_ = false;
    // The watcher ended because there was no default printer: a default read later
    // starts it again (the window asks only when its printers change).
    bool watcherAwaitsDefault_ = false;
    // The watcher was started again by the thread: a job already waiting on the new
    // default is told of as soon as its queue is read, since no job change will be.
    bool tellWaitingJobs_ = false;
    Clock::time_point restUntil_{};
    std::chrono::milliseconds rest_ = SpoolerThread::kFirstRest;
};
