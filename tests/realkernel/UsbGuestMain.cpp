// The USB guest: libUSBZellport and libZellportHID, built with QEMU's hub (0409:55aa) as
// the switch hub, on the guest's live /sys and /dev through the program's own Linux
// backends. The host puts the switch hub on a root port of an xHCI controller, the
// switch controller (0409:55ab, played by the host through usb-redir) on its port 1, a
// keyboard on port 2, a mouse on 3, a tablet on 4 and a storage device on 5.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/Classification.h"
#include "platform/Handle.h"
#include "backends/BackendChoice.h"
#include "hubctl/ZellportHID.h"
#include "platform/hid/Access.h"
#include "tests/realkernel/GuestChecks.h"
#include "tests/realkernel/UsbhidLengthCheck.h"
#include "usbtopo/USBZellport.h"

namespace {

struct Expected {
    std::int32_t port;
    std::int32_t status;
    bool handle;
    std::uint8_t classBytes[3];
    std::int32_t type;  // the HID top-level collection usage
    DeviceKind kind;
};

constexpr Expected kSwitchHubPorts[] = {
    {1, PortHidUnreachable, true, {3, 0, 0}, 0, KindNone},  // the controller, with its handle
    {2, PortDevice, true, {3, 1, 1}, 6, KindKeyboard},
    {3, PortDevice, true, {3, 1, 2}, 2, KindMouse},
    {4, PortDevice, true, {3, 0, 0}, 2, KindMouse},
    {5, PortDevice, false, {8, 6, 0x50}, 0, KindStorage},
    {6, PortNoDevice, false, {0, 0, 0}, 0, KindNone},
};

// Every switch hub found the way the program searches: host controllers 0-9, each
// root port asked.
std::vector<zp::Handle> FindSwitchHubs(zp::realkernel::GuestChecks& checks) {
    std::vector<zp::Handle> hubs;
    for (std::int32_t controller = 0; controller < 10; ++controller) {
        std::int32_t ports = 0;
        zp::Handle root = InitializeAndGetPorts(&ports, controller);
        if (!root) continue;
        std::printf("[usb] host controller %d: root hub with %d ports\n", controller, ports);
        for (std::int32_t port = 1; port <= ports; ++port) {
            std::int32_t status = port, type = 0;
            std::uint8_t classBytes[3] = {};
            char name[256] = {};
            zp::Handle h = GetZevirERovStatus(root, &status, &type, classBytes, name);
            if (status == PortSwitchHub && h) {
                std::printf("[usb]   root port %d: the switch hub\n", port);
                hubs.push_back(h);
            } else if (h) {
                zp::CloseHandle(h);
            }
        }
        zp::CloseHandle(root);
    }
    checks.Expect(hubs.size() == 1, "switch hub search", "%zu switch hub(s) on the live tree", hubs.size());
    return hubs;
}

// The controller through usbhid: what the host's firmware holds for computer 1 (each
// port attached and switched to it, no device values, all four computers on), then a
// device value written and read back.
void CheckController(zp::realkernel::GuestChecks& checks, zp::Handle controller) {
    const std::uint32_t expected[9] = {0x09, 0x09, 0x09, 0x09, 0, 0, 0, 0, 0x0F};
    HubFeatures f{};
    int ok = GetDEDOruFeatures(controller, &f);
    bool same = ok == 1;
    for (int slot = 0; slot < 9; ++slot) same = same && f.entries[slot].value == expected[slot];
    checks.Expect(same, "controller over USB: GetDEDOruFeatures", "returned %d: %02x %02x %02x %02x %02x %02x %02x %02x %02x",
                  ok, f.entries[0].value, f.entries[1].value, f.entries[2].value, f.entries[3].value, f.entries[4].value,
                  f.entries[5].value, f.entries[6].value, f.entries[7].value, f.entries[8].value);
    const int sent = SetDEDOruFeatures(controller, 58, 0x26);
    HubFeatures after{};
    ok = GetDEDOruFeatures(controller, &after);
    checks.Expect(sent == 1 && ok == 1 && after.entries[6].value == 0x26 && after.entries[5].value == 0 &&
                      after.entries[0].value == 0x09,
                  "controller over USB: SetDEDOruFeatures device value of port 2", "returned %d, read back %02x",
                  sent, after.entries[6].value);
}

void CheckPort(zp::realkernel::GuestChecks& checks, zp::Handle hub, const Expected& e) {
    std::int32_t status = e.port, type = -1;
    std::uint8_t classBytes[3] = {};
    char name[256] = {};
    zp::Handle h = GetZevirERovStatus(hub, &status, &type, classBytes, name);
    zp::FixedString<21> key;
    const DeviceKind kind = status == PortDevice ? ClassifyDevice(classBytes, type, name, key) : KindNone;
    // A HID device's handle is the opened hidraw node: it answers with the device's ids
    // and the descriptor the usage came from.
    std::string through = "no handle";
    bool handleWorks = !h;
    if (auto* device = h ? zp::LookupHandleAs<zp::hid::Device>(h) : nullptr) {
        zp::hid::Attributes ids;
        std::vector<std::uint8_t> descriptor;
        handleWorks = device->GetAttributes(ids) && device->GetReportDescriptor(descriptor) && !descriptor.empty();
        char text[96];
        std::snprintf(text, sizeof text, "hidraw answers %04x:%04x, %zu-byte report descriptor", ids.vendorId,
                      ids.productId, descriptor.size());
        through = text;
    }
    const char* device = GetDeviceName(hub, e.port);
    char label[32];
    std::snprintf(label, sizeof label, "switch hub port %d", e.port);
    checks.Expect(status == e.status && static_cast<bool>(h) == e.handle && handleWorks &&
                      std::memcmp(classBytes, e.classBytes, 3) == 0 && type == (e.status == PortDevice ? e.type : type) &&
                      kind == e.kind,
                  label, "status %d, %s, type %d, class %02x/%02x/%02x, kind %d, name \"%s\", installed \"%s\"; %s",
                  status, h ? "handle" : "null", type, classBytes[0], classBytes[1], classBytes[2], kind, name,
                  device ? device : "", through.c_str());
    if (h && status == PortHidUnreachable) CheckController(checks, h);
    if (h) zp::CloseHandle(h);
}

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    zp::realkernel::GuestChecks checks("usb");
    const std::size_t handlesAtStart = zp::OpenHandleCount();
    {
        zp::BackendChoice backends{zp::BackendSettings{}};  // the Linux backends, as the program picks them
        for (zp::Handle hub : FindSwitchHubs(checks)) {
            for (const Expected& e : kSwitchHubPorts) CheckPort(checks, hub, e);
            zp::CloseHandle(hub);
        }
    }
    zp::realkernel::CheckUsbhidLengths(checks, "1-1.2:1.0");
    checks.Expect(zp::OpenHandleCount() == handlesAtStart, "open handles", "%zu at the start, %zu at the end",
                  handlesAtStart, zp::OpenHandleCount());
    return checks.Finish();
}
