// What one second of print watching costs: the watcher's cycle (the queue's job count and
// a look at its change notification) and the spooler-status source's look (the default
// printer's name and its notification), on the simulated spooler and on a CUPS server of
// the benchmark's own.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/spool/cups/CupsSpooler.h"
#include "sim/SimComputer.h"
#include "sim/WorldEdits.h"
#include "tests/platform/spool/cups/PrivateCupsd.h"
#include "tests/sim/TempWorld.h"

namespace {

// Opens the printer and its watch once, outside the timed loop, so only the repeated queries are
// measured. A printer that does not open leaves watch null, so both failures end in the same skip.
void WatcherCycle(benchmark::State& state, zp::spool::Spooler& spooler, const std::string& queue) {
    std::unique_ptr<zp::spool::Printer> printer = spooler.OpenPrinter(queue, zp::spool::Access::Default);
    std::unique_ptr<zp::spool::ChangeWatch> watch = printer ? printer->WatchChanges(zp::spool::kChangeDeleteJob) : nullptr;
    if (!watch) {
        state.SkipWithError("the queue cannot be watched");
        return;
    }
    for (auto _ : state) {
        // Built anew on each pass, so no pass starts with the previous one's data; its
        // construction is part of the measured time.
        zp::spool::PrinterInfo info;
        benchmark::DoNotOptimize(printer->GetInfo(info));
        benchmark::DoNotOptimize(watch->Signalled());
    }
}

// Differs from WatcherCycle in watching for added jobs and in querying the spooler itself; the
// printer is opened only to obtain the watch.
void StatusLook(benchmark::State& state, zp::spool::Spooler& spooler, const std::string& queue) {
    std::unique_ptr<zp::spool::Printer> printer = spooler.OpenPrinter(queue, zp::spool::Access::Default);
    std::unique_ptr<zp::spool::ChangeWatch> watch = printer ? printer->WatchChanges(zp::spool::kChangeAddJob) : nullptr;
    if (!watch) {
        state.SkipWithError("the queue cannot be watched");
        return;
    }
    for (auto _ : state) {
        std::string name;
        benchmark::DoNotOptimize(spooler.GetDefaultPrinterName(name));
        benchmark::DoNotOptimize(watch->Signalled());
    }
}

// world is declared before computer because computer is built from its path. The printer is
// plugged in afterwards, by the constructor body, once both exist.
struct SimWorld {
    SimWorld() {
        world.Edit([](zp::sim::World& w, std::string& e) { return zp::sim::PlugDevice(w, "1", "printer", e); });
    }
    TempWorld world{2};
    zp::sim::SimComputer computer{world.path(), 1};
};

// Each step runs only if the one before succeeded: the server must be up before the queue is
// added, and the queue must exist before it becomes the default. One failure leaves ready false.
struct CupsServer {
    CupsServer() {
        std::string why;
        ready = cupsd.Start(why) &&
                cupsd.AddQueue("Acme_LaserJet_1000", "usb://Acme/LaserJet%201000?serial=ACME1", "Acme", "LaserJet 1000",
                               why) &&
                spooler.SetDefaultPrinterName("Acme_LaserJet_1000");
    }
    PrivateCupsd cupsd;
    zp::spool::cups::CupsSpooler spooler;
    bool ready = false;
};

void BM_SimWatcherCycle(benchmark::State& state) {
    SimWorld sim;
    // The queue name has to be that of the printer SimWorld plugs in, or WatcherCycle skips the
    // run.
    WatcherCycle(state, *sim.computer.backends().spooler, "Tessaly Laser 1220");
}
BENCHMARK(BM_SimWatcherCycle);

void BM_CupsWatcherCycle(benchmark::State& state) {
    CupsServer server;
    // Where the server cannot be set up, the benchmark is reported as skipped and the others still
    // run.
    if (!server.ready) return state.SkipWithError("no private cupsd here");
    WatcherCycle(state, server.spooler, "Acme_LaserJet_1000");
}
BENCHMARK(BM_CupsWatcherCycle)->Unit(benchmark::kMicrosecond);

void BM_CupsStatusLook(benchmark::State& state) {
    CupsServer server;
    if (!server.ready) return state.SkipWithError("no private cupsd here");
    StatusLook(state, server.spooler, "Acme_LaserJet_1000");
}
BENCHMARK(BM_CupsStatusLook)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
