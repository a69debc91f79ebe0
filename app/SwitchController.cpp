// Opening the switch controller, the HID function on port 1 of the switch's hub.
#include "app/CSwitchApp.h"
#include "usbtopo/USBZellport.h"

zp::Handle CSwitchApp::OpenSwitchHID(zp::Handle hub) {
    if (!hub) return nullptr;
    switchBusy = 1;
    std::int32_t port = 1;  // the switch controller
    std::int32_t subtype = 0;
    std::uint8_t classBytes[3] = {};
    char name[256] = {};
    zp::Handle controller = GetZevirERovStatus(hub, &port, &subtype, classBytes, name);
    switchBusy = 0;
    return controller;
}
