// Ends an exchange with the print server that outlives its deadline, whatever libcups is
// doing at the time. libcups reads the answer's header lines, and a line to its end,
// without asking anyone while bytes keep coming: a server that sends a header byte more
// often than the wait slice and never ends its headers would hold the request for ever.
// The watchdog's thread shuts the socket down under it at the deadline, so every read
// on it ends at once. It sleeps while no exchange is armed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace zp::spool::cups {

class ExchangeWatchdog {
public:
    using Clock = std::chrono::steady_clock;
    ExchangeWatchdog() = default;
    ~ExchangeWatchdog();
    ExchangeWatchdog(const ExchangeWatchdog&) = delete;
    ExchangeWatchdog& operator=(const ExchangeWatchdog&) = delete;

    // Watches the socket until Disarm; the thread starts on first use.
    void Arm(int fd, Clock::time_point deadline);
    // Ends the watch; true when the socket was shut down meanwhile. Call it before the
    // socket is closed: a closed descriptor's number may be another file's by then.
    bool Disarm();

private:
    void Run();

    std::mutex lock_;
    std::condition_variable changed_;
    int fd_ = -1;
    Clock::time_point deadline_;
    bool cut_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace zp::spool::cups
