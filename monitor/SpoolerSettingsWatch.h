// Tells the spooler thread when one of the files it cares about changed (a user's
// default printer, the server a client talks to, that server's socket), without looking
// at them in between: inotify on the folders that hold them. A folder that does not exist
// yet is waited for in the nearest one on its way that does, and watched from when it
// appears; a folder removed or moved away is waited for again the same way.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

class SpoolerSettingsWatch {
public:
    explicit SpoolerSettingsWatch(std::vector<std::string> files);
    ~SpoolerSettingsWatch();
    SpoolerSettingsWatch(const SpoolerSettingsWatch&) = delete;
    SpoolerSettingsWatch& operator=(const SpoolerSettingsWatch&) = delete;

    // Readable when something changed; -1 without inotify (then nothing is told).
    int fd() const { return fd_; }
    // Reads what is waiting; true when one of the files (or a folder on the way to
    // one) was written, made, moved or removed.
    bool TakeChange();

private:
    void WatchFolders();

    std::vector<std::string> files_;
    int fd_ = -1;
    // Per watch: the names in that folder that matter.
    std::map<int, std::set<std::string>> names_;
};
