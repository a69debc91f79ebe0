// A descriptor that becomes readable when the world file's folder changes: a write
// replaces the file by rename, an editor may write it in place, a command may remove it.
// Readers that would otherwise look at the file on a timer sleep on it instead.
#pragma once

#include <string>

namespace zp::sim {

class WorldFolderWatch {
public:
    // Replacements, in-place writes and removals; with everyChange also modifications
    // still open, attribute and time changes, creations and renames away: anything that
    // can change what a look at the file finds.
    explicit WorldFolderWatch(const std::string& worldPath, bool everyChange = false);
    ~WorldFolderWatch();
    WorldFolderWatch(const WorldFolderWatch&) = delete;
    WorldFolderWatch& operator=(const WorldFolderWatch&) = delete;

    // -1 when the folder cannot be watched.
    int fd() const { return fd_; }
    // Takes what has come so far; true when anything had.
    bool Drain();
    // The folder itself was removed or moved (or the watch dropped): nothing more will come.
    bool gone() const { return gone_; }

private:
    int fd_ = -1;
    bool gone_ = false;
};

}  // namespace zp::sim
