#include "sim/SimEventSource.h"

#include <sys/inotify.h>
#include <unistd.h>

#include "sim/Snapshot.h"

namespace zp::sim {
namespace {

std::string Folder(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

SimEventSource::SimEventSource(StateFile file, int pc) : file_(std::move(file)), pc_(pc) {
    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ >= 0 &&
        ::inotify_add_watch(inotify_, Folder(file_.path()).c_str(), IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE) < 0) {
        ::close(inotify_);
        inotify_ = -1;
    }
    lastSignature_ = CurrentSignature();
}

SimEventSource::~SimEventSource() {
    if (inotify_ >= 0) ::close(inotify_);
}

std::string SimEventSource::CurrentSignature() const {
    std::shared_ptr<const Snapshot> s = Snapshot::Take(file_, pc_);
    return s ? s->tree->Signature() : std::string();
}

bool SimEventSource::ChangePending() {
    if (inotify_ >= 0) {
        alignas(inotify_event) char buffer[4096];
        while (::read(inotify_, buffer, sizeof buffer) > 0) {
        }
    }
    std::string now = CurrentSignature();
    if (now == lastSignature_) return false;
    lastSignature_ = std::move(now);
    return true;
}

}  // namespace zp::sim
