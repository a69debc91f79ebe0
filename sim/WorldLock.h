// The writers' lock beside a world file (<file>.lock). The world file itself is
// replaced by rename, and a lock on the replaced inode would guard nothing. Anyone who
// can open the lock file can hold it, so only those who may write the world can open
// it (its mode follows the world's write bits), and it is never waited for without a
// bound. Readers take no lock: the rename keeps what they read whole.
#pragma once

#include <chrono>
#include <string>

namespace zp::sim {

class WorldLock {
public:
    // worldPath is the world file the lock guards (after following a link).
    WorldLock(const std::string& worldPath, std::chrono::milliseconds timeout);
    ~WorldLock();
    WorldLock(const WorldLock&) = delete;
    WorldLock& operator=(const WorldLock&) = delete;

    // Empty when the lock is held, otherwise why not.
    const std::string& failure() const { return failure_; }

private:
    int fd_ = -1;
    bool held_ = false;
    std::string failure_;
};

}  // namespace zp::sim
