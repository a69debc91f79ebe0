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
#include <optional>
#include <vector>
#include <string>

#include "BenchSwitch.h"
#include "CountingHidAccess.h"
#include "FirmwareDeviceIo.h"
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

constexpr double kControlTransferSeconds = 0.001;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Memory larger than the processor's caches, written through before a cold tick: the
// program's tick comes every two seconds, after everything else on the machine has had
// the caches.
class CacheSweep {
public:
    void Run() {
        for (std::size_t i = 0; i < bytes_.size(); i += 64) bytes_[i] += 1;
        benchmark::DoNotOptimize(bytes_.data());
    }

private:
    std::vector<unsigned char> bytes_ = std::vector<unsigned char>(std::size_t{128} << 20);
};

// Ticks a started instance until its picture is settled, then measures single ticks;
// cold, each after the caches were swept (the sweep is not timed).
void MeasureTicks(benchmark::State& state, CSwitchApp& app, const std::function<long()>& reports,
                  bool cold = false) {
    if (!app.mainFrame()) {
        state.SkipWithError("the instance did not start");
        return;
    }
    for (int i = 0; i < 5; ++i) app.mainFrame()->OnTimer(CMainFrame::kMonitorTimerId);
    std::optional<CacheSweep> sweep;
    if (cold) sweep.emplace();
    const std::size_t handles = zp::OpenHandleCount();
    const long reportsBefore = reports();
    const double cpuBefore = CpuSeconds();
    for (auto _ : state) {
        if (sweep) {
            state.PauseTiming();
            sweep->Run();
            state.ResumeTiming();
        }
        app.mainFrame()->OnTimer(CMainFrame::kMonitorTimerId);
    }
    const double cpuPerTick = (CpuSeconds() - cpuBefore) / static_cast<double>(state.iterations());
    const double reportsPerTick =
        static_cast<double>(reports() - reportsBefore) / static_cast<double>(state.iterations());
    if (zp::OpenHandleCount() != handles) state.SkipWithError("a tick left a handle open");
    state.counters["reports"] = reportsPerTick;
    state.counters["io_floor_ms"] = reportsPerTick * kControlTransferSeconds * 1e3;
    if (!sweep)
        state.counters["cpu_over_floor"] =
            reportsPerTick > 0 ? cpuPerTick / (reportsPerTick * kControlTransferSeconds) : 0;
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
    if (!zp::testing::BuildUsbTree(BenchSwitchTree(static_cast<int>(state.range(0)), cascade), root, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (state.range(3) != 0) {
        std::filesystem::create_directories(root / "kernel");
        std::ofstream(root / "kernel" / "uevent_seqnum") << "4711\n";
    }
    zp::sim::World world = BenchSwitchWorld(cascade);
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

// Arguments: cascade (0/1), cold (0/1). The world lives in a state file, as zellport-sim
// keeps it.
void BM_TickSimulator(benchmark::State& state) {
    zp::testing::TempDir scratch;
    const std::string path = (scratch.path() / "world.json").string();
    std::string error;
    if (!zp::sim::StateFile(path).Create(BenchSwitchWorld(state.range(0) != 0), false, error)) {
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
        MeasureTicks(state, app, [&] { return hid.featureReports; }, state.range(1) != 0);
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
BENCHMARK(BM_TickSimulator)
    ->ArgNames({"cascade", "cold"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMicrosecond);
// A sweep takes milliseconds: a fixed number of cold ticks, not a timed second's worth.
BENCHMARK(BM_TickSimulator)->ArgNames({"cascade", "cold"})->Args({0, 1})->Iterations(300)->Unit(benchmark::kMicrosecond);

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
