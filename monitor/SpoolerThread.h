// Everything the program asks of the print spooler happens on this one thread, so that
// a slow, stopped or hostile print server never holds the window: the user-interface
// thread hands it requests and reads what it last learnt, and job changes come back
// through the event loop as the spooler-status message.
//
// While a default USB printer is active (watcherEnabled) the thread follows the default
// printer's queue: one change watch, asked when its ready descriptor (the server's push)
// wakes the thread, or once a cycle where it has none, and the queue's record read again
// only when the watch reports a change. The monitor's print-job watcher is this
// following, published in spoolState while the watcher runs (watcherRunning). The
// default printer's name is kept, and read again only when a settings file changes,
// when the thread changed the default itself, or when another printer reported a
// change. A call that did not reach the spooler makes the thread rest, 1 s doubling to
// 60 s; the server's local socket appearing ends the rest at once. While that socket is
// not there no call is made at all: the thread waits for it to appear. With nothing to
// follow and nothing asked, it sleeps on its wake-up descriptor.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/ProcessWords.h"
#include "platform/spool/Spooler.h"

class SpoolerThread {
public:
    using JobsChanged = std::function<void(std::int32_t jobsLeft)>;
    static constexpr std::chrono::milliseconds kCycle{1000};
    static constexpr std::chrono::milliseconds kFirstRest{1000};
    static constexpr std::chrono::milliseconds kLongestRest{60000};
    // What the thread's last calls (the watch's cancelling) may take at most, together.
    static constexpr std::chrono::milliseconds kLastCalls{500};

    explicit SpoolerThread(ProcessWords& words) : words_(words) {}
    ~SpoolerThread() { Stop(); }
    SpoolerThread(const SpoolerThread&) = delete;
    SpoolerThread& operator=(const SpoolerThread&) = delete;

    // Starts the thread on this spooler unless it runs; jobsChanged is called on the
    // thread, and must hand the news to the window's thread.
    void Start(zp::spool::Spooler* spooler, JobsChanged jobsChanged);
    bool Started() const { return thread_.joinable(); }
    // Asks the thread to end at once (a request under way gives up at its next wait).
    void RequestStop();
    // Ends the thread and waits for it.
    void Stop();

    // Requests of the user-interface thread; each returns at once.
    // Starts the watcher unless one runs (watcherRunning 0 → 1), as one step with the
    // thread's own ending of it. False when one ran already.
    bool StartWatcher();
    // Follow the default printer's queue while watcherEnabled is 1; watcher: publish
    // spoolState too (watcherRunning is the caller's to set, the thread's to clear).
    void Follow(bool watcher);
    // Make the USB queue whose driver names the device (text) the system's default, or
    // the queue named text; on the newer families the user's default, otherwise the
    // spooler's own default attribute.
    void MakeDefault(std::string text, std::int32_t family);
    // Bring the default printer back from working offline.
    void ResumeDefault();

    // What the thread learnt last; nullopt until it knows.
    std::optional<std::string> DefaultName() const;
    std::optional<zp::spool::PrinterInfo> DefaultQueue() const;

    // For tests: waits, at most limit, until the thread has carried out every request
    // made so far and run one cycle after them. False when it did not in time.
    bool Settle(std::chrono::milliseconds limit = std::chrono::milliseconds(5000));

private:
    struct DefaultRequest {
        std::string text;
        std::int32_t family = 0;
    };
    struct Taken {
        std::optional<DefaultRequest> makeDefault;
        bool resume = false;
        bool follow = false;
        bool watcher = false;
        std::uint64_t sequence = 0;
    };
    friend class SpoolerWorker;

    void Wake();
    Taken Take();
    void Done(std::uint64_t sequence);

    ProcessWords& words_;
    std::thread thread_;
    int wakeFd_ = -1;
    std::atomic<bool> stopping_{false};

    mutable std::mutex lock_;
    std::condition_variable settled_;
    std::optional<DefaultRequest> makeDefault_;
    bool resume_ = false;
    bool follow_ = false;
    bool watcher_ = false;
    std::uint64_t requested_ = 0;
    std::uint64_t done_ = 0;
    std::optional<std::string> defaultName_;
    std::optional<zp::spool::PrinterInfo> defaultQueue_;
};
