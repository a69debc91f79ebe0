#include "platform/Backends.h"

#include <memory>
#include <mutex>

#include "platform/hid/linux/HidrawAccess.h"
#include "platform/usb/linux/SysfsDeviceDatabase.h"
#include "platform/usb/linux/SysfsHost.h"

namespace zp {
namespace {

// What a process that never installs backends gets: the Linux ones, so that any caller
// of the libraries' exports reaches the real machine (or the tree ZELLPORT_SYSFS_ROOT
// names). Made on first use and kept for the life of the process, like the kernel.
struct LinuxBackends {
    usb::SysfsHost host;
    usb::SysfsDeviceDatabase database{host};
    hid::HidrawAccess hid;
};

struct InstalledBackends {
    std::mutex lock;
    bool chosen = false;  // false until someone installs backends
    Backends backends;
    std::unique_ptr<LinuxBackends> machine;
};

InstalledBackends& Installed() {
    static InstalledBackends installed;
    return installed;
}

}  // namespace

Backends CurrentBackends() {
    InstalledBackends& i = Installed();
    std::lock_guard guard(i.lock);
    if (i.chosen) return i.backends;
    if (!i.machine) i.machine = std::make_unique<LinuxBackends>();
    return Backends{&i.machine->host, &i.machine->database, &i.machine->hid, nullptr};
}

void InstallBackends(const Backends& backends) {
    InstalledBackends& i = Installed();
    std::lock_guard guard(i.lock);
    i.chosen = true;
    i.backends = backends;
}

}  // namespace zp
