// The lock that keeps writers of one profile file from interleaving their read, edit and
// write. It is a file in this user's private runtime folder, so no other user can open it,
// let alone hold it; and it is waited for only so long, then the write fails.
#pragma once

#include <chrono>
#include <string>

namespace zp::profile {

inline constexpr std::chrono::milliseconds kProfileLockTimeout{2000};

class ProfileLock {
public:
    // Waits up to timeout for the lock of the file at path (the file itself, links
    // already followed); held() tells whether it was taken.
    ProfileLock(const std::string& file, std::chrono::milliseconds timeout);
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    bool held() const { return fd_ >= 0; }

    // The lock object for that file; empty when there is no private folder to hold it or
    // the file's folder does not exist.
    static std::string PathFor(const std::string& file);

private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace zp::profile
