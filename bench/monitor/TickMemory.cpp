// Resident memory of a whole program instance after many monitor ticks: the simulated
// demo world (a printer, a scanner and a keyboard), ticked by hand; the figure is the
// resident size after 10 ticks and after the given number (default 100,000).
#include <unistd.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "platform/spool/NoSpooler.h"
#include "sim/SimComputer.h"
#include "sim/StateFile.h"
#include "sim/WorldEdits.h"

namespace {

long ResidentKiB() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

void Tick(CSwitchApp& app, long count) {
    for (long i = 0; i < count; ++i) {
        app.mainFrame()->OnTimer(CMainFrame::kMonitorTimerId);
        // What the event loop would do between ticks: repaint what the tick invalidated.
        QCoreApplication::processEvents();
    }
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const long ticks = argc > 1 ? std::atol(argv[1]) : 100000;
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("zellport-tick-memory-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    std::filesystem::permissions(scratch, std::filesystem::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", scratch.c_str(), 1);
    QApplication application(argc, argv);

    const std::string world = (scratch / "world.json").string();
    zp::sim::World demo = zp::sim::NewWorld(4);
    std::string error;
    for (const auto& [port, preset] : {std::pair{"1", "printer"}, {"2", "scanner"}, {"3", "keyboard"}})
        zp::sim::PlugDevice(demo, port, preset, error);
    int status = 1;
    if (zp::sim::StateFile(world).Create(demo, false, error)) {
        zp::sim::SimComputer computer(world, 1);
        CSwitchApp app;
        app.backends = computer.backends();
        app.iniPath = (scratch / "Zellport.ini").string();
        app.instanceScope = "tick-memory:" + world;
        if (app.InitInstance() && app.mainFrame()) {
            Tick(app, 10);
            const long after10 = ResidentKiB();
            Tick(app, ticks);
            const long afterMany = ResidentKiB();
            std::printf("resident after 10 ticks: %ld KiB\nresident after %ld more ticks: %ld KiB\ngrowth: %ld KiB\n",
                        after10, ticks, afterMany, afterMany - after10);
            status = 0;
        } else {
            std::fprintf(stderr, "tick_memory: the instance did not start\n");
        }
        app.ExitInstance();
    } else {
        std::fprintf(stderr, "tick_memory: %s\n", error.c_str());
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return status;
}
