#include "platform/profile/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "platform/profile/ProfileTarget.h"
#include "platform/system/PrivateFolder.h"

namespace zp::profile {

namespace {

constexpr std::chrono::milliseconds kLockPollInterval{10};
constexpr std::size_t kLockNameLength = 34;  // "zellport-ini-", 16 hex digits, ".lock"

std::uint64_t Fnv1a(std::uint64_t hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

}  // namespace

std::string ProfileLock::PathFor(const std::string& file) {
    // The folder by its identity, not its spelling: every way of naming the file locks alike.
    struct stat folder{};
    if (::stat(FolderOf(file).c_str(), &folder) != 0) return std::string();
    std::size_t slash = file.rfind('/');
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    hash = Fnv1a(hash, &folder.st_dev, sizeof folder.st_dev);
    hash = Fnv1a(hash, &folder.st_ino, sizeof folder.st_ino);
    hash = Fnv1a(hash, name.data(), name.size());
    const std::string runtime = PrivateRuntimeFolder(kLockNameLength);
    if (runtime.empty()) return std::string();
    char lockName[kLockNameLength + 1];
    std::snprintf(lockName, sizeof lockName, "zellport-ini-%016llx.lock", static_cast<unsigned long long>(hash));
    return runtime + "/" + lockName;
}

ProfileLock::ProfileLock(const std::string& file, std::chrono::milliseconds timeout) {
    const std::string path = PathFor(file);
    if (path.empty()) return;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0) return;
        struct stat opened{};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid()) {
            ::close(fd);
            return;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The holder before us removes the file as it lets go; a lock on a removed
            // file locks nothing, so take the one that is there now.
            struct stat named{};
            if (::stat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
                fd_ = fd;
                path_ = path;
                return;
            }
        } else if (errno != EWOULDBLOCK && errno != EINTR) {
            ::close(fd);
            return;
        }
        ::close(fd);
        if (std::chrono::steady_clock::now() >= deadline) return;
        std::this_thread::sleep_for(kLockPollInterval);
    }
}

ProfileLock::~ProfileLock() {
    if (fd_ < 0) return;
    // Removed while still held, so the runtime folder keeps no lock per file ever written.
    ::unlink(path_.c_str());
    ::close(fd_);
}

}  // namespace zp::profile
