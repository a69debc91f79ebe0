// Finding this instance's switch: its hub below one of the host's root ports, then, in
// a cascaded instance, down the hub path.
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "platform/Backends.h"
#include "platform/usb/Host.h"
#include "usbtopo/HostControllerSearch.h"
#include "usbtopo/USBZellport.h"

namespace {

class BusyWhileOpening {
public:
    explicit BusyWhileOpening(std::int32_t& flag) : flag_(flag) { flag_ = 1; }
    ~BusyWhileOpening() { flag_ = 0; }
    BusyWhileOpening(const BusyWhileOpening&) = delete;
    BusyWhileOpening& operator=(const BusyWhileOpening&) = delete;

private:
    std::int32_t& flag_;
};

std::optional<std::string> OpenedName(zp::Handle hub) {
    const zp::usb::Hub* opened = zp::LookupHandleAs<zp::usb::Hub>(hub);
    return opened ? opened->OpenedName() : std::nullopt;
}

}  // namespace

zp::Handle CSwitchApp::OpenSwitch() {
    BusyWhileOpening busy(switchBusy);
    zp::Handle found = nullptr;
    std::int32_t rootPort = 0;
    // Taken before the search, so that a change during it moves the version past it.
    zp::usb::Host* host = zp::CurrentBackends().usbHost;
    const std::optional<zp::usb::TreeVersion> version = host ? host->Version() : std::nullopt;
    if (foundSwitch && version == foundSwitch->version) {
        if (foundSwitch->hubName) found = host->OpenHub(*foundSwitch->hubName);
        if (!found) {
            std::int32_t count = 0;
            zp::Handle root = InitializeAndGetPorts(&count, foundSwitch->controller);
            if (root && foundSwitch->rootPort <= count) found = ProbeRootPort(foundSwitch->rootPort, root);
            if (!found && root) zp::CloseHandle(root);
        }
        if (found) rootPort = foundSwitch->rootPort;
    }
    if (!found) foundSwitch.reset();
    for (std::int32_t c = 0; !found; ++c) {
        std::int32_t count = 0;
        zp::Handle root = InitializeAndGetPorts(&count, c);
        const bool answered = root != nullptr;
        for (std::int32_t j = 1; root && j <= count; ++j) {
            found = ProbeRootPort(j, root);
            if (found) {
                rootPort = j;
                if (version) foundSwitch = FoundSwitch{*version, c, j, OpenedName(found)};
                break;
            }
        }
        if (found) break;
        if (root) zp::CloseHandle(root);
        if (!zp::usbtopo::SearchGoesOnAfter(c, answered)) break;
    }
    if (!found) return nullptr;

    if (hubLevel == 0 && pcPortNo != rootPort && mainFrame_) mainFrame_->refreshTitle = 1;
    pcPortNo = rootPort;
    if (hubLevel == 0) return found;

    auto ports = HubPathPorts();
    if (!ports || ports->empty()) {
        zp::CloseHandle(found);
        return nullptr;
    }
    return WalkHubPath(found);
}

// Only the switch's own hub ends the search: a HID device or an unreachable HID
// function on a root port comes with a handle too, but no controller sits behind it.
zp::Handle CSwitchApp::ProbeRootPort(std::int32_t port, zp::Handle rootHub) {
    std::int32_t status = port;
    std::int32_t subtype = 0;
    std::uint8_t classBytes[3] = {};
    char name[256] = {};
    zp::Handle h = GetZevirERovStatus(rootHub, &status, &subtype, classBytes, name);
    if (!h) return nullptr;
    if (status != PortSwitchHub) {
        zp::CloseHandle(h);
        return nullptr;
    }
    zp::CloseHandle(rootHub);
    return h;
}
