// Resident memory and the kept sysfs tree of a whole program instance on the Linux
// backends over many monitor ticks while devices come and go: every `every` ticks the
// generated tree changes (0-3 other drives, the camera on the switch's fourth port in
// and out, in the tree and in the firmware's world alike) and the kernel's event number
// moves; every second change also arrives as a udev event. The figures are taken at the
// same point of the cycle after the first round of changes and at the end.
#include <unistd.h>

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchSwitch.h"
#include "FirmwareDeviceIo.h"
#include "TempDir.h"
#include "TreeBuilder.h"
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "platform/Handle.h"
#include "platform/hid/linux/HidrawAccess.h"
#include "platform/spool/NoSpooler.h"
#include "platform/usb/linux/SysfsDeviceDatabase.h"
#include "platform/usb/linux/SysfsHost.h"
#include "platform/usb/linux/SysfsTree.h"

namespace {

constexpr int kStates = 8;  // one round: every count of drives with the camera in and out

long ResidentKiB() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Lays the tree of one state of the round down in place; the event number's file stays
// the same file, as the kernel's does.
bool LayDown(const std::filesystem::path& root, zp::sim::World& world, int state, std::uint64_t seqnum,
             std::string& error) {
    const int drives = state % 4;
    const bool camera = state < 4;
    std::filesystem::remove_all(root / "bus");
    if (!zp::testing::BuildUsbTree(BenchSwitchTree(drives, false, camera), root, error)) return false;
    world = BenchSwitchWorld(false, camera);
    std::ofstream(root / "kernel" / "uevent_seqnum") << seqnum << "\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const long ticks = argc > 1 ? std::atol(argv[1]) : 100000;
    const long every = argc > 2 ? std::max(1L, std::atol(argv[2])) : 100;
    zp::testing::TempDir scratch;
    const std::filesystem::path runtime = scratch.path() / "runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    QApplication application(argc, argv);

    const std::filesystem::path root = scratch.path() / "sys";
    const std::filesystem::path dev = scratch.path() / "dev";
    std::filesystem::create_directories(root / "kernel");
    std::filesystem::create_directories(dev);
    zp::sim::World world;
    std::string error;
    std::uint64_t seqnum = 4711;
    if (!LayDown(root, world, 0, seqnum, error)) {
        std::fprintf(stderr, "tick_memory_linux: %s\n", error.c_str());
        return 1;
    }
    auto io = std::make_shared<FirmwareDeviceIo>(world);
    io->AddNode((dev / "hidraw0").string(), 0, 0);
    zp::usb::SysfsHost host(root);
    zp::usb::SysfsDeviceDatabase database(host, dev, nullptr);
    zp::hid::HidrawAccess hidraw(io);
    zp::spool::NoSpooler spooler;
    int status = 1;
    {
        CSwitchApp app;
        app.backends = {&host, &database, &hidraw, &spooler};
        app.iniPath = (scratch.path() / "Zellport.ini").string();
        app.instanceScope = "tick-memory-linux:" + scratch.path().string();
        if (app.InitInstance() && app.mainFrame()) {
            const std::size_t handles = zp::OpenHandleCount();
            long tick = 0, changes = 0;
            std::size_t mostKept = 0;
            const auto run = [&](long count) {
                for (long i = 0; i < count; ++i, ++tick) {
                    if (tick % every == 0) {
                        ++changes;
                        if (!LayDown(root, world, int(changes % kStates), ++seqnum, error)) return false;
                        if (changes % 2 == 0) host.Invalidate();
                    }
                    app.mainFrame()->OnTimer(CMainFrame::kMonitorTimerId);
                    QCoreApplication::processEvents();
                    mostKept = std::max(mostKept, host.tree()->KeptEntries());
                }
                return true;
            };
            // One round of changes first, ending where the measured run will end.
            const long warm = kStates * every;
            if (run(warm)) {
                const long residentBefore = ResidentKiB();
                const std::size_t keptBefore = host.tree()->KeptEntries();
                const std::size_t mostBefore = mostKept;
                const long measured = (ticks + warm - 1) / warm * warm;
                if (run(measured)) {
                    const long residentAfter = ResidentKiB();
                    const std::size_t keptAfter = host.tree()->KeptEntries();
                    std::printf("ticks: %ld after %ld of warm-up, a device change every %ld (%ld changes in all)\n",
                                measured, warm, every, changes);
                    std::printf("resident: %ld KiB -> %ld KiB, growth %ld KiB\n", residentBefore, residentAfter,
                                residentAfter - residentBefore);
                    std::printf("kept sysfs entries at the same point of the round: %zu -> %zu; most at any tick: "
                                "%zu in the warm-up, %zu in all\n",
                                keptBefore, keptAfter, mostBefore, mostKept);
                    std::printf("handles open: %zu -> %zu\n", handles, zp::OpenHandleCount());
                    status = zp::OpenHandleCount() == handles ? 0 : 1;
                }
            }
            if (status != 0 && !error.empty()) std::fprintf(stderr, "tick_memory_linux: %s\n", error.c_str());
        } else {
            std::fprintf(stderr, "tick_memory_linux: the instance did not start\n");
        }
        app.ExitInstance();
    }
    return status;
}
