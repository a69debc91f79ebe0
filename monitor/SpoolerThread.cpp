// The spooler thread's side that the user-interface thread sees: starting and ending
// it, the requests handed over, and what it learnt.
#include "monitor/SpoolerThread.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <utility>

#include "monitor/SpoolerWorker.h"

void SpoolerThread::Start(zp::spool::Spooler* spooler, JobsChanged jobsChanged) {
    // A thread that ended by itself stays joinable, so Stop must come before a new Start.
    if (thread_.joinable() || spooler == nullptr) return;
    if (wakeFd_ < 0) wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) return;
    // An earlier Stop left this true, which would end the new thread at once.
    stopping_ = false;
    thread_ = std::thread([this, spooler, jobsChanged = std::move(jobsChanged)]() mutable {
        SpoolerWorker(*this, *spooler, std::move(jobsChanged)).Run();
    });
}

void SpoolerThread::RequestStop() {
    stopping_ = true;
    Wake();
}

void SpoolerThread::Stop() {
    RequestStop();
    // Joined before the words are cleared and the descriptor closed, since a running worker still
    // writes the one and polls the other.
    if (thread_.joinable()) thread_.join();
    words_.watcherRunning = 0;
    words_.spoolState = 0;
    {
        std::lock_guard guard(lock_);
        follow_ = watcher_ = resume_ = false;
        makeDefault_.reset();
    }
    settled_.notify_all();
    if (wakeFd_ >= 0) ::close(wakeFd_);
    // Makes Wake do nothing and lets a later Start create a new descriptor.
    wakeFd_ = -1;
}

void SpoolerThread::Wake() {
    if (wakeFd_ < 0) return;
    const std::uint64_t one = 1;
    // A full counter is a wake-up too.
    [[maybe_unused]] const ssize_t ignored = ::write(wakeFd_, &one, sizeof one);
}

bool SpoolerThread::StartWatcher() {
    {
        std::lock_guard guard(lock_);
        if (words_.watcherRunning != 0) return false;
        // Marked running before the thread is asked: a watcher that ends at once must
        // leave 0 behind, not have its 0 overwritten by this 1.
        words_.watcherRunning = 1;
        follow_ = watcher_ = true;
        ++requested_;
    }
    Wake();
    return true;
}

void SpoolerThread::Follow(bool watcher) {
    {
        std::lock_guard guard(lock_);
        // Following already covers a plain request, but not one that adds the watcher. Requests
        // only add: a plain one leaves a running watcher on.
        if (follow_ && (watcher_ || !watcher)) return;
        follow_ = true;
        watcher_ = watcher_ || watcher;
        ++requested_;
    }
    Wake();
}

void SpoolerThread::MakeDefault(std::string text, std::int32_t family) {
    {
        std::lock_guard guard(lock_);
        // Only the latest request is kept: one not yet taken is replaced.
        makeDefault_ = DefaultRequest{std::move(text), family};
        ++requested_;
    }
    Wake();
}

void SpoolerThread::ResumeDefault() {
    {
        std::lock_guard guard(lock_);
        resume_ = true;
        ++requested_;
    }
    Wake();
}

std::optional<std::string> SpoolerThread::DefaultName() const {
    std::lock_guard guard(lock_);
    return defaultName_;
}

std::optional<zp::spool::PrinterInfo> SpoolerThread::DefaultQueue() const {
    std::lock_guard guard(lock_);
    return defaultQueue_;
}

bool SpoolerThread::Settle(std::chrono::milliseconds limit) {
    std::unique_lock guard(lock_);
    if (!thread_.joinable()) return true;
    // Settle takes a number of its own: with 4 requests made so far it waits for 5, which a cycle
    // reports only if its Take came after this line.
    const std::uint64_t wanted = ++requested_;
    guard.unlock();
    Wake();
    guard.lock();
    return settled_.wait_for(guard, limit, [&] { return done_ >= wanted; });
}

SpoolerThread::Taken SpoolerThread::Take() {
    std::lock_guard guard(lock_);
    Taken taken;
    taken.makeDefault = std::move(makeDefault_);
    // Moving from an optional leaves it holding a value, so without the reset a request would be
    // taken again with its text gone.
    makeDefault_.reset();
    taken.resume = std::exchange(resume_, false);
    // Standing wishes are copied, and stay set until StopFollowing or Stop clears them.
    taken.follow = follow_;
    taken.watcher = watcher_;
    taken.sequence = requested_;
    return taken;
}

void SpoolerThread::Done(std::uint64_t sequence) {
    {
        std::lock_guard guard(lock_);
        done_ = std::max(done_, sequence);
    }
    settled_.notify_all();
}
