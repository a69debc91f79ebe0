// What one switch read costs on the simulator: every feature report reads the world
// file afresh, as the live bus would answer afresh.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>

#include "hubctl/ZellportHID.h"
#include "sim/SimComputer.h"
#include "sim/Snapshot.h"
#include "sim/StateFile.h"
#include "sim/WorldEdits.h"
#include "usbtopo/USBZellport.h"

namespace {

// A scratch folder with one world file, removed with everything in it on destruction. Each
// benchmark builds its own before its loop, so this set-up is not timed.
struct World {
    World() {
        // mkdtemp replaces the six X's in place, so it needs a modifiable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "zellport-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        path = folder + "/world.json";
        zp::sim::World w = zp::sim::NewWorld(4);
        std::string error;
        for (auto [port, preset] : {std::pair{"1", "printer"}, {"2", "scanner"}, {"3", "switch"}, {"3.1", "mouse"}})
            zp::sim::PlugDevice(w, port, preset, error);
        zp::sim::StateFile(path).Create(w, true, error);
    }
    ~World() { std::filesystem::remove_all(folder); }
    std::string folder, path;
};

void BM_Snapshot(benchmark::State& state) {
    World world;
    zp::sim::StateFile file(world.path);
    for (auto _ : state) benchmark::DoNotOptimize(zp::sim::Snapshot::Take(file, 1));
}
BENCHMARK(BM_Snapshot);

// Opening the switch as the program does each tick, reading the nine values, closing.
void BM_FindSwitchAndReadValues(benchmark::State& state) {
    World world;
    zp::sim::SimComputer computer(world.path, 1);
    // The calls in the loop take no backend argument, so the simulator's are installed for this
    // scope; being declared after computer, the installation ends before computer is destroyed.
    zp::ScopedBackends installed(computer.backends());
    for (auto _ : state) {
        std::int32_t count = 0;
        void* root = InitializeAndGetPorts(&count, 0);
        std::int32_t status = 1, type = 0;
        std::uint8_t cb[3] = {};
        char name[256] = {};
        void* hub = GetZevirERovStatus(root, &status, &type, cb, name);
        zp::CloseHandle(root);
        // Reset because the first call received its address and may have changed it; this second
        // call steps from the hub to its controller.
        status = 1;
        void* controller = GetZevirERovStatus(hub, &status, &type, cb, name);
        HubFeatures values{};
        benchmark::DoNotOptimize(GetDEDOruFeatures(controller, &values));
        // Closing inside the loop makes each pass pay for a full open and keeps handles from
        // piling up.
        zp::CloseHandle(controller);
        zp::CloseHandle(hub);
    }
}
BENCHMARK(BM_FindSwitchAndReadValues)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
