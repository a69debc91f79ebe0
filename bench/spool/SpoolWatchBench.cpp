// What following the default printer's queue costs the spooler thread, as it does it now:
// on the simulated spooler the watch is asked once a cycle; on a CUPS server of the
// benchmark's own with its push (a system bus of its own), a wake-up with nothing to read
// costs a look at the bus and no request, and the news after a signal is one
// Get-Notifications and one read of the queue; without the push (no bus) each cycle asks
// Get-Notifications.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/spool/cups/CupsChangeWatch.h"
#include "platform/spool/cups/CupsSpooler.h"
#include "sim/SimComputer.h"
#include "sim/WorldEdits.h"
#include "tests/platform/spool/cups/PrivateCupsd.h"
#include "tests/sim/TempWorld.h"

namespace {

using zp::spool::cups::CupsChangeWatch;

// world is declared before computer because computer is built from its path. The printer is
// plugged in afterwards, by the constructor body, once both exist.
struct SimWorld {
    SimWorld() {
        world.Edit([](zp::sim::World& w, std::string& e) { return zp::sim::PlugDevice(w, "1", "printer", e); });
    }
    TempWorld world{2};
    zp::sim::SimComputer computer{world.path(), 1};
};

struct CupsServer {
    static constexpr const char* kQueue = "Acme_LaserJet_1000";
    CupsServer() {
        std::string why;
        ready = cupsd.Start(why) &&
                cupsd.AddQueue(kQueue, "usb://Acme/LaserJet%201000?serial=ACME1", "Acme", "LaserJet 1000", why) &&
                spooler.SetDefaultPrinterName(kQueue);
    }
    // pushed: with the server's push, as where a system bus is; otherwise as without one.
    std::unique_ptr<CupsChangeWatch> Watch(bool pushed) {
        const std::string bus = std::getenv("DBUS_SYSTEM_BUS_ADDRESS") ? std::getenv("DBUS_SYSTEM_BUS_ADDRESS") : "";
        if (!pushed) ::setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + cupsd.folder() + "/no-bus").c_str(), 1);
        std::unique_ptr<CupsChangeWatch> watch = CupsChangeWatch::Create(kQueue, zp::spool::kChangeDeleteJob);
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", bus.c_str(), 1);
        if (watch && watch->pushed() != pushed) watch.reset();
        return watch;
    }
    PrivateCupsd cupsd;
    zp::spool::cups::CupsSpooler spooler;
    bool ready = false;
};

// The cycle on the simulated spooler: a look at the watch (the queue is read only on news).
void BM_SimWatchCycle(benchmark::State& state) {
    SimWorld sim;
    auto printer = sim.computer.backends().spooler->OpenPrinter("Tessaly Laser 1220", zp::spool::Access::Default);
    auto watch = printer ? printer->WatchChanges(zp::spool::kChangeDeleteJob) : nullptr;
    if (!watch) return state.SkipWithError("the queue cannot be watched");
    for (auto _ : state) benchmark::DoNotOptimize(watch->Signalled());
}
BENCHMARK(BM_SimWatchCycle);

// A wake-up of the thread with no signal on the bus: nothing is asked of the server.
void BM_CupsPushedQuietLook(benchmark::State& state) {
    CupsServer server;
    if (!server.ready) return state.SkipWithError("no private cupsd here");
    auto watch = server.Watch(true);
    if (!watch) return state.SkipWithError("no push here (dbus-daemon, the notifier)");
    for (auto _ : state) benchmark::DoNotOptimize(watch->Signalled());
}
BENCHMARK(BM_CupsPushedQuietLook)->Unit(benchmark::kMicrosecond);

// What a signal leads to: the notifications asked for, and the queue's record read.
void BM_CupsNewsAfterASignal(benchmark::State& state) {
    CupsServer server;
    if (!server.ready) return state.SkipWithError("no private cupsd here");
    auto watch = server.Watch(false);
    auto printer = server.spooler.OpenPrinter(CupsServer::kQueue, zp::spool::Access::Default);
    if (!watch || !printer) return state.SkipWithError("the queue cannot be watched");
    for (auto _ : state) {
        benchmark::DoNotOptimize(watch->Signalled());
        zp::spool::PrinterInfo info;
        benchmark::DoNotOptimize(printer->GetInfo(info));
    }
}
BENCHMARK(BM_CupsNewsAfterASignal)->Unit(benchmark::kMicrosecond);

// Without the push, every cycle (once a second): one Get-Notifications.
void BM_CupsTimedCycle(benchmark::State& state) {
    CupsServer server;
    if (!server.ready) return state.SkipWithError("no private cupsd here");
    auto watch = server.Watch(false);
    if (!watch) return state.SkipWithError("the queue cannot be watched");
    for (auto _ : state) benchmark::DoNotOptimize(watch->Signalled());
}
BENCHMARK(BM_CupsTimedCycle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
