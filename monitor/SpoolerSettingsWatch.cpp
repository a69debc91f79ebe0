#include "monitor/SpoolerSettingsWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace {

constexpr std::uint32_t kChanges =
    IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_MOVE_SELF;

}  // namespace

SpoolerSettingsWatch::SpoolerSettingsWatch(std::vector<std::string> files) : files_(std::move(files)) {
    if (files_.empty()) return;
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    WatchFolders();
}

SpoolerSettingsWatch::~SpoolerSettingsWatch() {
    if (fd_ >= 0) ::close(fd_);
}

void SpoolerSettingsWatch::WatchFolders() {
    if (fd_ < 0) return;
    for (const auto& [wd, names] : names_) ::inotify_rm_watch(fd_, wd);
    names_.clear();
    namespace fs = std::filesystem;
    for (const std::string& file : files_) {
        const fs::path path(file);
        fs::path folder = path.parent_path();
        std::string name = path.filename().string();
        std::error_code error;
        // The folder itself may come later: the nearest folder on its way tells.
        while (!fs::is_directory(folder, error) && folder.has_relative_path()) {
            name = folder.filename().string();
            folder = folder.parent_path();
        }
        const int wd = ::inotify_add_watch(fd_, folder.c_str(), kChanges | IN_ONLYDIR);
        if (wd >= 0) names_[wd].insert(name);
    }
}

bool SpoolerSettingsWatch::TakeChange() {
    if (fd_ < 0) return false;
    bool changed = false;
    bool folders = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                changed = folders = true;
                continue;
            }
            const auto watched = names_.find(event->wd);
            // A folder of ours that went (removed, moved away: a watch follows the
            // folder, not its name). The end of a watch we removed ourselves names a
            // watch no longer held: watching again on it would remove watches again,
            // and so on for ever.
            if (event->mask & (IN_IGNORED | IN_MOVE_SELF)) {
                if (watched != names_.end()) changed = folders = true;
                continue;
            }
            if (event->len == 0 || watched == names_.end() || !watched->second.count(event->name)) continue;
            changed = true;
            if (event->mask & IN_ISDIR) folders = true;
        }
    }
    if (folders) WatchFolders();
    return changed;
}
