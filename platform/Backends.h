// The backends the libraries reach the platform through. Like the kernel they stand in
// for, they are process-wide: the exported library calls carry no context. The program
// chooses them once at start-up; tests install their own with ScopedBackends.
#pragma once

namespace zp {
namespace usb { class Host; class DeviceDatabase; }
namespace hid { class Access; }
namespace spool { class Spooler; }
class Looks;

struct Backends {
    usb::Host* usbHost = nullptr;
    usb::DeviceDatabase* usbDatabase = nullptr;
    hid::Access* hidAccess = nullptr;
    spool::Spooler* spooler = nullptr;
    // Null when every question is answered from a look of its own (platform/Looks.h).
    Looks* looks = nullptr;
};

// The backends in force. Until something is installed these are the Linux USB and HID
// backends (no spooler); once installed, exactly what was installed, nulls included.
Backends CurrentBackends();
void InstallBackends(const Backends& backends);

// Installs backends for a scope and puts the previous ones back.
class ScopedBackends {
public:
    explicit ScopedBackends(const Backends& backends) : previous_(CurrentBackends()) {
        InstallBackends(backends);
    }
    ~ScopedBackends() { InstallBackends(previous_); }
    ScopedBackends(const ScopedBackends&) = delete;
    ScopedBackends& operator=(const ScopedBackends&) = delete;

private:
    Backends previous_;
};

}  // namespace zp
