// A second local user for tests of what another user can do to our files, locks and
// sockets. The tests run as root: a forked child drops to a spare uid and runs a piece of
// code there. Without root the tests that need it skip with a reason.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

inline constexpr uid_t kOtherUid = 65534;
inline constexpr gid_t kOtherGid = 65534;

inline bool CanActAsOtherUser() { return ::geteuid() == 0; }

#define SKIP_UNLESS_OTHER_USER_POSSIBLE()                                                       \
    if (!CanActAsOtherUser()) GTEST_SKIP() << "needs root to act as a second user (uid 65534)"

// Starts body as uid 65534 in a child process; its result is the child's exit status.
inline pid_t StartAsOtherUser(const std::function<int()>& body) {
    pid_t child = ::fork();
    if (child != 0) return child;
    if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherGid) != 0 || ::setuid(kOtherUid) != 0) ::_exit(125);
    ::_exit(body());
}

// The child's exit status, or -1 when it did not exit normally.
inline int WaitForOtherUser(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline int RunAsOtherUser(const std::function<int()>& body) { return WaitForOtherUser(StartAsOtherUser(body)); }
