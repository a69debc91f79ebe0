// One monitor tick of a whole program instance (OnTimer(1000), every step and pass), on
// the Linux backends over a generated sysfs tree with the controller's hidraw node
// answered from memory, and on the simulator. Each figure is also given as a ratio to
// the tick's USB I/O floor: one full-speed control transfer (~1 ms) per feature report
// the tick reads or writes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QApplication>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "CountingHidAccess.h"
#include "FirmwareDeviceIo.h"
#include "SwitchTreeLines.h"
#include "TempDir.h"
#include "TreeBuilder.h"
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "model/CUSBDoc.h"
#include "platform/Handle.h"
#include "platform/hid/linux/HidrawAccess.h"
#include "platform/spool/NoSpooler.h"
#include "platform/usb/linux/SysfsDeviceDatabase.h"
#include "platform/usb/linux/SysfsHost.h"
#include "sim/ReportDescriptors.h"
#include "sim/SimComputer.h"
#include "sim/StateFile.h"
#include "sim/WorldEdits.h"

namespace {

using zp::testing::SwitchHubAndControllerLines;
using zp::testing::UsbIdsText;

constexpr double kControlTransferSeconds = 0.001;
constexpr zp::testing::SwitchIds kSwitchIds{ZELLPORT_SWITCH_VID, ZELLPORT_SWITCH_HUB_PID,
                                            ZELLPORT_SWITCH_CONTROLLER_PID};

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// `others` storage devices on root hubs of eight ports ahead of the switch's bus, so
// that every tick's search walks past them; then the switch on the last bus with a
// printer, a scanner, a flash drive and, on its fourth port, a camera or a cascaded
// switch with a device of its own.
std::string Tree(int others, bool cascade) {
    std::string tree;
    int bus = 1;
    for (int placed = 0; placed < others; ++bus) {
        const std::string b = std::to_string(bus);
        tree += "device usb" + b + " vid=1d6b pid=0002 class=09 maxchild=8\n  iface 0 09/00/00 driver=hub\n";
        for (int port = 1; port <= 8 && placed < others; ++port, ++placed) {
            tree += "device " + b + "-" + std::to_string(port) + " " + UsbIdsText(0x0781, 0x5500 + placed) +
                    " strings=1,2,3 product=\"Drive " + std::to_string(placed) + "\"\n  iface 0 08/06/50 driver=usb-storage\n";
        }
    }
    const std::string b = std::to_string(bus);
    const std::string sw = b + "-2";
    tree += "device usb" + b + " vid=1d6b pid=0002 class=09 maxchild=4\n  iface 0 09/00/00 driver=hub\n";
    tree += SwitchHubAndControllerLines(sw, kSwitchIds, 0, zp::sim::ControllerReportDescriptor());
    tree += "device " + sw + ".2 " + UsbIdsText(0x1209, 0x7101) + " strings=1,2,3 product=\"Laser Printer\"\n"
            "  iface 0 07/01/02 driver=usblp\n";
    tree += "device " + sw + ".3 " + UsbIdsText(0x1209, 0x7201) + " strings=1,2,3 product=\"Flatbed Scanner\"\n"
            "  iface 0 06/01/01 driver=usbfs\n";
    tree += "device " + sw + ".4 " + UsbIdsText(0x1209, 0x7301) + " strings=1,2,3 product=\"Pocket Drive\"\n"
            "  iface 0 08/06/50 driver=usb-storage\n";
    if (cascade) {
        tree += SwitchHubAndControllerLines(sw + ".5", kSwitchIds, 1, zp::sim::ControllerReportDescriptor());
        tree += "device " + sw + ".5.2 " + UsbIdsText(0x1209, 0x7302) + " strings=1,2,3 product=\"Second Drive\"\n"
                "  iface 0 08/06/50 driver=usb-storage\n";
    } else {
        tree += "device " + sw + ".5 " + UsbIdsText(0x1209, 0x7401) + " strings=1,2,3 product=\"Digital Camera\"\n"
                "  iface 0 06/01/01 driver=usbfs\n";
    }
    return tree;
}

// The switch as its firmware keeps it: the same four devices, all switched to computer 1.
zp::sim::World SwitchWorld(bool cascade) {
    zp::sim::World world = zp::sim::NewWorld(4);
    std::string error;
    zp::sim::PlugDevice(world, "1", "printer", error);
    zp::sim::PlugDevice(world, "2", "scanner", error);
    zp::sim::PlugDevice(world, "3", "storage", error);
    zp::sim::PlugDevice(world, "4", cascade ? "switch" : "camera", error);
    if (cascade) {
        zp::sim::PlugDevice(world, "4.1", "storage", error);
        // Owned, so that a window for the cascaded switch may walk to it.
        world.switches[0].ports[3].deviceValue = 0x25;
    }
    return world;
}

// Ticks a started instance until its picture is settled, then measures single ticks.
void MeasureTicks(benchmark::State& state, CSwitchApp& app, const std::function<long()>& reports) {
    if (!app.mainFrame()) {
        state.SkipWithError("the instance did not start");
        return;
    }
    for (int i = 0; i < 5; ++i) app.mainFrame()->OnTimer(CMainFrame::kMonitorTimerId);
    const std::size_t handles = zp::OpenHandleCount();
    const long reportsBefore = reports();
    const double cpuBefore = CpuSeconds();
    for (auto _ : state) app.mainFrame()->OnTimer(CMainFrame::kMonitorTimerId);
    const double cpuPerTick = (CpuSeconds() - cpuBefore) / static_cast<double>(state.iterations());
    const double reportsPerTick =
        static_cast<double>(reports() - reportsBefore) / static_cast<double>(state.iterations());
    if (zp::OpenHandleCount() != handles) state.SkipWithError("a tick left a handle open");
    state.counters["reports"] = reportsPerTick;
    state.counters["io_floor_ms"] = reportsPerTick * kControlTransferSeconds * 1e3;
    state.counters["cpu_over_floor"] = reportsPerTick > 0 ? cpuPerTick / (reportsPerTick * kControlTransferSeconds) : 0;
}

// Arguments: other devices in the tree, cascade (0/1), the instance is the window for
// the cascaded switch (0/1), the tree carries the kernel's event number as a live /sys
// does, so that the backends keep what they read between device events (0/1).
void BM_TickLinuxBackends(benchmark::State& state) {
    zp::testing::TempDir scratch;
    const std::filesystem::path root = scratch.path() / "sys";
    const std::filesystem::path dev = scratch.path() / "dev";
    std::filesystem::create_directories(dev);
    std::string error;
    const bool cascade = state.range(1) != 0;
    const bool cascadedWindow = state.range(2) != 0;
    if (!zp::testing::BuildUsbTree(Tree(static_cast<int>(state.range(0)), cascade), root, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (state.range(3) != 0) {
        std::filesystem::create_directories(root / "kernel");
        std::ofstream(root / "kernel" / "uevent_seqnum") << "4711\n";
    }
    zp::sim::World world = SwitchWorld(cascade);
    auto io = std::make_shared<FirmwareDeviceIo>(world);
    io->AddNode((dev / "hidraw0").string(), 0, 0);
    io->AddNode((dev / "hidraw1").string(), 1, 0);
    zp::usb::SysfsHost host(root);
    // As the program pairs them: the database answers inside the host's calls.
    zp::usb::SysfsDeviceDatabase database(host, dev, nullptr);
    zp::hid::HidrawAccess hidraw(io);
    CountingHidAccess hid(hidraw);
    zp::spool::NoSpooler spooler;
    {
        // The window for the switch on hub port 5 of the top switch, as the launcher starts it.
        CSwitchApp app(cascadedWindow ? QStringList{"1", "2", "1,5"} : QStringList{});
        app.backends = {&host, &database, &hid, &spooler};
        app.iniPath = (scratch.path() / "Zellport.ini").string();
        app.instanceScope = "bench-linux:" + scratch.path().string();
        app.InitInstance();
        if (cascadedWindow && app.mainFrame() && app.mainFrame()->document()->pcs[0].name != "HUB") {
            state.SkipWithError("the cascaded window did not reach its switch");
            return;
        }
        MeasureTicks(state, app, [&] { return hid.featureReports; });
        app.ExitInstance();
    }
}

// Argument: cascade (0/1). The world lives in a state file, as zellport-sim keeps it.
void BM_TickSimulator(benchmark::State& state) {
    zp::testing::TempDir scratch;
    const std::string path = (scratch.path() / "world.json").string();
    std::string error;
    if (!zp::sim::StateFile(path).Create(SwitchWorld(state.range(0) != 0), false, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    zp::sim::SimComputer computer(path, 1);
    zp::Backends backends = computer.backends();
    CountingHidAccess hid(*backends.hidAccess);
    backends.hidAccess = &hid;
    // No spooler, as on the Linux run: the print watcher's claims are not part of this.
    zp::spool::NoSpooler spooler;
    backends.spooler = &spooler;
    {
        CSwitchApp app;
        app.backends = backends;
        app.iniPath = (scratch.path() / "Zellport.ini").string();
        app.instanceScope = "bench-sim:" + path;
        app.InitInstance();
        MeasureTicks(state, app, [&] { return hid.featureReports; });
        app.ExitInstance();
    }
}

}  // namespace

BENCHMARK(BM_TickLinuxBackends)
    ->ArgNames({"others", "cascade", "window", "kept"})
    ->Args({0, 0, 0, 0})
    ->Args({200, 0, 0, 0})
    ->Args({0, 0, 0, 1})
    ->Args({0, 1, 0, 1})
    ->Args({0, 1, 1, 1})
    ->Args({10, 0, 0, 1})
    ->Args({50, 0, 0, 1})
    ->Args({200, 0, 0, 1})
    ->Args({1000, 0, 0, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickSimulator)->ArgNames({"cascade"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string runtime =
        (std::filesystem::temp_directory_path() / ("zellport-monitor-bench-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(runtime, ignored);
    return 0;
}
