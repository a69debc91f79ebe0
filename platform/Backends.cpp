#include "platform/Backends.h"

#include <mutex>

namespace zp {
namespace {
std::mutex backendsLock;
Backends& Installed() {
    static Backends backends;
    return backends;
}
}  // namespace

Backends CurrentBackends() {
    std::lock_guard guard(backendsLock);
    return Installed();
}

void InstallBackends(const Backends& backends) {
    std::lock_guard guard(backendsLock);
    Installed() = backends;
}

}  // namespace zp
