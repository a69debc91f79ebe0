#include "sim/WorldLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

namespace zp::sim {
namespace {

// Read and write for the owner, and for the group or everyone exactly when they may
// write the world: a world shared on purpose (chmod g+w) stays shared, a private one
// gets a lock nobody else can hold.
struct LockAccess {
    mode_t mode = 0600;
    gid_t group = static_cast<gid_t>(-1);  // the world's, when its group may write it
};

LockAccess LockAccessFor(const std::string& worldPath) {
    struct stat world;
    LockAccess access;
    if (::stat(worldPath.c_str(), &world) != 0) return access;
    if (world.st_mode & S_IWGRP) {
        access.mode |= 0060;
        access.group = world.st_gid;
    }
    if (world.st_mode & S_IWOTH) access.mode |= 0006;
    return access;
}

// A waiter says so with a POSIX read lock on byte 0 of the lock file (independent of
// the flock); a writer that releases the lock while someone waits leaves it free for a
// moment. Without that, a writer editing back to back frees the lock only for
// microseconds and a polling waiter would rarely catch it.
constexpr std::chrono::milliseconds kPoll{1};
constexpr std::chrono::milliseconds kLeaveFree{3};

bool SetWaiting(int fd, bool waiting) {
    struct flock mark {};
    mark.l_type = waiting ? F_RDLCK : F_UNLCK;
    mark.l_whence = SEEK_SET;
    mark.l_len = 1;
    return ::fcntl(fd, F_SETLK, &mark) == 0;
}

bool AnotherProcessWaits(int fd) {
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_len = 1;
    return ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

bool FlockWithin(int fd, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    const Clock::time_point deadline = Clock::now() + timeout;
    SetWaiting(fd, true);
    for (;;) {
        const Clock::duration left = std::max<Clock::duration>(deadline - Clock::now(), Clock::duration::zero());
        std::this_thread::sleep_for(std::min<Clock::duration>(kPoll, left));
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            SetWaiting(fd, false);
            return true;
        }
        const bool busy = errno == EWOULDBLOCK || errno == EINTR;
        if (!busy || Clock::now() >= deadline) {
            const int cause = busy ? EWOULDBLOCK : errno;
            SetWaiting(fd, false);
            errno = cause;
            return false;
        }
    }
}

std::string Seconds(std::chrono::milliseconds timeout) {
    long long tenths = (timeout.count() + 50) / 100;
    return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "") + " s";
}

}  // namespace

WorldLock::WorldLock(const std::string& worldPath, std::chrono::milliseconds timeout) {
    const std::string lockPath = worldPath + ".lock";
    const LockAccess wanted = LockAccessFor(worldPath);
    // Never blocks in open (a FIFO planted as the lock), never follows a link.
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, wanted.mode);
    if (fd_ < 0) {
        failure_ = "cannot lock world file '" + worldPath + "' (lock file '" + lockPath + "': " +
                   std::strerror(errno) + ")";
        return;
    }
    struct stat st;
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        failure_ = "cannot lock world file '" + worldPath + "' (lock file '" + lockPath + "' is not a regular file)";
        return;
    }
    // The creator's umask, or an older lock file, may have left it wider than wanted.
    // Failing to narrow or share it changes nothing else, so it is not an error.
    if (st.st_uid == ::geteuid()) {
        if (wanted.group != static_cast<gid_t>(-1) && st.st_gid != wanted.group)
            (void)!::fchown(fd_, static_cast<uid_t>(-1), wanted.group);
        if ((st.st_mode & 07777) != wanted.mode) (void)!::fchmod(fd_, wanted.mode);
    }
    held_ = FlockWithin(fd_, timeout);
    if (!held_)
        failure_ = errno == EWOULDBLOCK
                       ? "world file '" + worldPath + "' stayed locked by another process for " + Seconds(timeout) +
                             " (lock file '" + lockPath + "'); nothing was changed"
                       : "cannot lock world file '" + worldPath + "': " + std::strerror(errno);
}

WorldLock::~WorldLock() {
    if (held_) {
        ::flock(fd_, LOCK_UN);
        if (AnotherProcessWaits(fd_)) std::this_thread::sleep_for(kLeaveFree);
    }
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace zp::sim
