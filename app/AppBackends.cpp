// The backends of one instance, installed around each entry from the event loop.
#include "app/CSwitchApp.h"

zp::ScopedBackends CSwitchApp::EnterBackends() const {
    zp::Backends chosen = zp::CurrentBackends();
    if (backends.usbHost) chosen.usbHost = backends.usbHost;
    if (backends.usbDatabase) chosen.usbDatabase = backends.usbDatabase;
    if (backends.hidAccess) chosen.hidAccess = backends.hidAccess;
    if (backends.spooler) chosen.spooler = backends.spooler;
    if (backends.looks) chosen.looks = backends.looks;
    return zp::ScopedBackends(chosen);
}
