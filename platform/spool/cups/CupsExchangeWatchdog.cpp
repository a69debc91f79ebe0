#include "platform/spool/cups/CupsExchangeWatchdog.h"

#include <sys/socket.h>

namespace zp::spool::cups {

ExchangeWatchdog::~ExchangeWatchdog() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ExchangeWatchdog::Arm(int fd, Clock::time_point deadline) {
    {
        std::lock_guard guard(lock_);
        fd_ = fd;
        deadline_ = deadline;
        cut_ = false;
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    changed_.notify_all();
}

bool ExchangeWatchdog::Disarm() {
    std::lock_guard guard(lock_);
    // Not notified: the thread wakes at the deadline it had, finds nothing and sleeps.
    fd_ = -1;
    return cut_;
}

void ExchangeWatchdog::Run() {
    std::unique_lock guard(lock_);
    while (!stopping_) {
        if (fd_ < 0) {
            changed_.wait(guard);
            continue;
        }
        if (Clock::now() < deadline_) {
            changed_.wait_until(guard, deadline_);
            continue;
        }
        // Under the lock: the descriptor is still the exchange's (Disarm comes first).
        ::shutdown(fd_, SHUT_RDWR);
        cut_ = true;
        fd_ = -1;
    }
}

}  // namespace zp::spool::cups
