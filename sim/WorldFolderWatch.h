// A descriptor that becomes readable when the world file's folder changes: a write
// replaces the file by rename, an editor may write it in place, a command may remove it.
// Readers that would otherwise look at the file on a timer sleep on it instead.
#pragma once

#include <string>

namespace zp::sim {

class WorldFolderWatch {
public:
    explicit WorldFolderWatch(const std::string& worldPath);
    ~WorldFolderWatch();
    WorldFolderWatch(const WorldFolderWatch&) = delete;
    WorldFolderWatch& operator=(const WorldFolderWatch&) = delete;

    // -1 when the folder cannot be watched.
    int fd() const { return fd_; }
    // Takes what has come so far; true when anything had.
    bool Drain();

private:
    int fd_ = -1;
};

}  // namespace zp::sim
