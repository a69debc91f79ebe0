/*
 * Turns handles into hub objects and opens hubs and controllers through the current USB backend.
 * Handles opened here are held in OwnedHandle, so an early return closes them. A missing backend
 * gives an empty result.
 */
#include "usbtopo/HubPrimitives.h"

#include "platform/Backends.h"

namespace zp::usbtopo {

usb::Hub* HubBehind(Handle hub) { return LookupHandleAs<usb::Hub>(hub); }

// Refreshes the host once per call, and only when the handle really is a hub.
usb::Hub* HubForCall(Handle hub) {
    usb::Hub* found = HubBehind(hub);
    if (found != nullptr)
        if (usb::Host* host = CurrentBackends().usbHost) host->Refresh();
    return found;
}

OwnedHandle OpenHubOnly(std::string_view name) {
    usb::Host* host = CurrentBackends().usbHost;
    if (!host) return {};
    return OwnedHandle(host->OpenHub(name));
}

// portCount is written only on success; otherwise the caller's value stays as it was.
OwnedHandle OpenHub(std::string_view name, std::uint8_t& portCount) {
    OwnedHandle handle = OpenHubOnly(name);
    usb::Hub* hub = HubBehind(handle.get());
    if (!hub) return {};
    auto ports = hub->NumberOfPorts();
    if (!ports) return {};  // closes the hub
    portCount = *ports;
    return handle;
}

std::optional<std::string> RootHubName(int index) {
    usb::Host* host = CurrentBackends().usbHost;
    if (!host) return std::nullopt;
    OwnedHandle controller(host->OpenHostController(index));
    auto* hc = LookupHandleAs<usb::HostController>(controller.get());
    if (!hc) return std::nullopt;
    return hc->RootHubName();  // the controller closes whether or not there is a name
}

}  // namespace zp::usbtopo
