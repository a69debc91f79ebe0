// The watchdog cuts a read that outlives its deadline, and only that.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "platform/spool/cups/CupsExchangeWatchdog.h"

namespace zp::spool::cups {
namespace {

using namespace std::chrono_literals;
using Clock = ExchangeWatchdog::Clock;

struct SocketPair {
    int fds[2] = {-1, -1};
    SocketPair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0); }
    ~SocketPair() {
        for (int fd : fds) ::close(fd);
    }
};

TEST(ExchangeWatchdog, AReadPastItsDeadlineEndsAndOneWithinItIsLeftAlone) {
    ExchangeWatchdog watchdog;
    {
        // Nothing ever comes: the blocking read ends at the deadline, not never.
        SocketPair pair;
        watchdog.Arm(pair.fds[0], Clock::now() + 200ms);
        char byte = 0;
        EXPECT_EQ(::recv(pair.fds[0], &byte, 1, 0), 0);
        EXPECT_TRUE(watchdog.Disarm());
    }
    {
        // Disarmed in time: the socket still works after the old deadline has passed.
        SocketPair pair;
        watchdog.Arm(pair.fds[0], Clock::now() + 100ms);
        EXPECT_FALSE(watchdog.Disarm());
        ::usleep(300 * 1000);
        ASSERT_EQ(::send(pair.fds[1], "x", 1, 0), 1);
        char byte = 0;
        EXPECT_EQ(::recv(pair.fds[0], &byte, 1, 0), 1);
        ASSERT_EQ(::send(pair.fds[0], "y", 1, 0), 1);
    }
}

}  // namespace
}  // namespace zp::spool::cups
