// The program's search for the switch over a large sysfs tree: ten controllers, hubs
// four deep, 200 devices, and the switch hub at the deepest place of the last one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "TempDir.h"
#include "TreeBuilder.h"
#include "platform/Backends.h"
#include "platform/usb/linux/SysfsDeviceDatabase.h"
#include "platform/usb/linux/SysfsHost.h"
#include "usbtopo/USBZellport.h"

namespace {

constexpr int kControllers = 10;

std::string Hex4(unsigned v) {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", v & 0xFFFF);
    return text;
}

std::string Hub(const std::string& name, int ports) {
    return "device " + name + " vid=05e3 pid=0608 class=09 maxchild=" + std::to_string(ports) +
           " strings=0,1,0 product=\"USB2.0 Hub\"\n  iface 0 09/00/00 driver=hub\n";
}

std::string Device(const std::string& name, int n) {
    return "device " + name + " vid=0781 pid=" + Hex4(0x5500 + n) + " strings=1,2,3 product=\"Device " +
           std::to_string(n) + "\"\n  iface 0 08/06/50 driver=usb-storage\n";
}

// Per controller: a root hub of 8 ports, a chain of four hubs on root port 1, devices
// on every other port: 7 + 3 + 3 + 3 + 4 = 20 devices.
std::string LargeTree() {
    std::string tree;
    int devices = 0;
    for (int c = 1; c <= kControllers; ++c) {
        std::string root = "usb" + std::to_string(c), bus = std::to_string(c);
        tree += "device " + root + " vid=1d6b pid=0002 class=09 maxchild=8\n  iface 0 09/00/00 driver=hub\n";
        for (int p = 2; p <= 8; ++p) tree += Device(bus + "-" + std::to_string(p), devices++);
        std::string hub = bus + "-1";
        for (int level = 1; level <= 4; ++level) {
            tree += Hub(hub, 4);
            for (int p = level < 4 ? 2 : 1; p <= 4; ++p) {
                std::string child = hub + "." + std::to_string(p);
                if (c == kControllers && level == 4 && p == 4) {
                    tree += "device " + child + " vid=" + Hex4(ZELLPORT_SWITCH_VID) + " pid=" +
                            Hex4(ZELLPORT_SWITCH_HUB_PID) + " class=09 maxchild=5\n  iface 0 09/00/00 driver=hub\n";
                } else {
                    tree += Device(child, devices++);
                }
            }
            hub += ".1";
        }
    }
    return tree;
}

// Counts the handles the library opens through the host.
class CountingHost : public zp::usb::Host {
public:
    explicit CountingHost(zp::usb::Host& inner) : inner_(inner) {}
    zp::Handle OpenHostController(int index) override { return Count(inner_.OpenHostController(index)); }
    zp::Handle OpenHub(std::string_view name) override { return Count(inner_.OpenHub(name)); }
    long opened = 0;

private:
    zp::Handle Count(zp::Handle h) {
        if (h) ++opened;
        return h;
    }
    zp::usb::Host& inner_;
};

// What the program does on every tick: controllers 0 to 9, root ports in order.
void* FindSwitch() {
    for (int c = 0; c <= 9; ++c) {
        std::int32_t ports = 0;
        void* root = InitializeAndGetPorts(&ports, c);
        if (!root) continue;
        for (std::int32_t j = 1; j <= ports; ++j) {
            std::int32_t status = j, type = 0;
            std::uint8_t classBytes[3] = {};
            char name[256] = {};
            void* h = GetZevirERovStatus(root, &status, &type, classBytes, name);
            if (h && status == PortSwitchHub) {
                zp::CloseHandle(root);
                return h;
            }
            if (h) zp::CloseHandle(h);
        }
        zp::CloseHandle(root);
    }
    return nullptr;
}

// Argument 1: the tree carries the kernel's event number, so the backend keeps what it
// read while no device event happened (as on a live /sys); 0: read afresh every time.
void BM_SwitchSearch(benchmark::State& state) {
    zp::testing::TempDir scratch;
    std::filesystem::path root = scratch.path() / "sys";
    std::string error;
    if (!zp::testing::BuildUsbTree(LargeTree(), root, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (state.range(0) != 0) {
        std::filesystem::create_directories(root / "kernel");
        std::ofstream(root / "kernel" / "uevent_seqnum") << "4711\n";
    }
    zp::usb::SysfsHost sysfs(root);
    CountingHost host(sysfs);
    zp::usb::SysfsDeviceDatabase database(root, std::nullopt, nullptr);
    zp::ScopedBackends installed({&host, &database, nullptr, nullptr});
    const std::size_t handlesBefore = zp::OpenHandleCount();
    long searches = 0;
    for (auto _ : state) {
        void* hub = FindSwitch();
        if (!hub) {
            state.SkipWithError("switch hub not found");
            break;
        }
        zp::CloseHandle(hub);
        ++searches;
    }
    if (zp::OpenHandleCount() != handlesBefore) state.SkipWithError("handles left open");
    state.counters["handles_per_search"] = searches ? double(host.opened) / double(searches) : 0;
}
BENCHMARK(BM_SwitchSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
