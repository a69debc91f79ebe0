#include "sim/WorldFolderWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace zp::sim {
namespace {

std::string Folder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

WorldFolderWatch::WorldFolderWatch(const std::string& worldPath) {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0 && ::inotify_add_watch(fd_, Folder(worldPath).c_str(), IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE) < 0) {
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
    while (::read(fd_, buffer, sizeof buffer) > 0) any = true;
    return any;
}

}  // namespace zp::sim
