/*
 * Watches the world file's folder through inotify, since a watch on the file itself would stay
 * with the old inode after a rename. The constructor sets up the descriptor, and Drain empties it
 * and notes when the watch has ended.
 */
#include "sim/WorldFolderWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>

namespace zp::sim {
namespace {

// "world" gives ".", "/world" gives "/" and "/a/world" gives "/a".
std::string Folder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

WorldFolderWatch::WorldFolderWatch(const std::string& worldPath, bool everyChange) {
    std::uint32_t mask = IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE;
    if (everyChange) mask |= IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF;
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0 && ::inotify_add_watch(fd_, Folder(worldPath).c_str(), mask) < 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

WorldFolderWatch::~WorldFolderWatch() {
    if (fd_ >= 0) ::close(fd_);
}

bool WorldFolderWatch::Drain() {
    if (fd_ < 0) return false;
    bool any = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0) break;
        // Events for other files in the folder count too.
        any = true;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // The kernel sends IN_IGNORED unasked, whatever the mask.
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) gone_ = true;
            // A name of len bytes follows each header, so records vary in size.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return any;
}

}  // namespace zp::sim
