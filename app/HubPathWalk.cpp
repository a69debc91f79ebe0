// A cascaded instance's switch: from the top switch down the hub ports of the hub path.
#include <vector>

#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "hubctl/ZellportHID.h"
#include "model/CUSBDoc.h"
#include "model/SwitchValues.h"
#include "usbtopo/USBZellport.h"

namespace {

struct PortAnswer {
    zp::Handle handle = nullptr;
    std::int32_t status = PortNoDevice;
};

PortAnswer AskPort(zp::Handle hub, std::int32_t port) {
    PortAnswer answer;
    std::int32_t status = port;
    std::int32_t subtype = 0;
    std::uint8_t classBytes[3] = {};
    char name[256] = {};
    answer.handle = GetZevirERovStatus(hub, &status, &subtype, classBytes, name);
    answer.status = status;
    return answer;
}

// Switch hub port 2..5 is downstream port 0..3.
constexpr std::int32_t DownstreamIndex(std::int32_t hubPort) { return hubPort - 2; }

}  // namespace

zp::Handle CSwitchApp::WalkHubPath(zp::Handle topHub) {
    auto path = HubPathPorts();
    if (!path || path->empty()) {
        zp::CloseHandle(topHub);
        return nullptr;
    }
    const std::vector<std::int32_t>& ports = *path;
    // Every hub handle the walk opened, the top first; all but the result are closed.
    std::vector<zp::Handle> held{topHub};
    auto fail = [&held]() -> zp::Handle {
        for (zp::Handle h : held) zp::CloseHandle(h);
        return nullptr;
    };

    PortAnswer first = AskPort(topHub, ports.front());
    const bool firstIsSwitch = first.handle && first.status == PortSwitchHub;
    if (first.handle) zp::CloseHandle(first.handle);
    if (!firstIsSwitch || !IsPortReady(topHub, DownstreamIndex(ports.front()))) return fail();

    zp::Handle current = topHub;
    PortAnswer last;
    for (std::size_t k = 0; k < ports.size(); ++k) {
        last = AskPort(current, ports[k]);
        if (last.handle) held.push_back(last.handle);
        if (k + 1 < ports.size()) {
            // A step must lead on to a switch whose next port carries an owned device.
            if (!last.handle || last.status != PortSwitchHub ||
                !IsPortReady(last.handle, DownstreamIndex(ports[k + 1])))
                return fail();
        }
        current = last.handle;
    }

    if (last.status == PortNoDevice) {
        for (std::int32_t i = 0; i < 4; ++i)
            if (mainFrame_) mainFrame_->SetPortDevice(0, i, {}, {}, 0, 0);
        if (CUSBDoc* doc = document())
            for (CPCRecord& pc : doc->pcs) pc.connected = 0;
        return fail();
    }
    // The last port must carry the cascaded switch itself; any other handle is no hub.
    if (last.status != PortSwitchHub) return fail();
    held.pop_back();
    for (zp::Handle h : held) zp::CloseHandle(h);
    return last.handle;
}

bool CSwitchApp::IsPortReady(zp::Handle hub, std::int32_t portIndex) {
    if (portIndex < 0 || portIndex > 3) return false;
    zp::Handle controller = OpenSwitchHID(hub);
    if (!controller) return false;
    HubFeatures values{};
    GetDEDOruFeatures(controller, &values);
    const auto control = static_cast<std::int32_t>(values.entries[portIndex].value);
    const auto device = static_cast<std::int32_t>(values.entries[4 + portIndex].value);
    zp::CloseHandle(controller);
    return SwitchValues::DeviceAttached(control) && SwitchValues::OwnerBits(device) != 0;
}
