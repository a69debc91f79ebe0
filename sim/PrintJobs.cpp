/*
 * Brings print queues up to a given clock reading and gives each computer a queue for a plugged
 * printer. Both work on the caller's World in place; a job's stored start time, with 0 for a job
 * that is not printing, carries progress from one settle to the next.
 */
#include "sim/PrintJobs.h"

#include <chrono>
#include <cstdio>

#include "sim/WorldEdits.h"

namespace zp::sim {

std::int64_t PrintClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void SettlePrintJobs(World& world, std::int64_t nowMs) {
    // Busy flags are derived anew on each settle, so a port whose job ended or stopped doesn't
    // keep its old flag.
    for (Switch& s : world.switches)
        for (DownstreamPort& port : s.ports) port.printing = false;
    for (Computer& c : world.computers) {
        for (Printer& p : c.printers) {
            if (p.switchPort.empty() || p.jobs.empty()) continue;
            PortAddress at;
            std::string ignored;
            const bool known = ResolvePort(world, p.switchPort, at, ignored);
            DownstreamPort* port = known ? &world.switches[at.sw].ports[at.port] : nullptr;
            const bool printable = port && !port->preset.empty() && port->switchedTo == c.number && c.power &&
                                   !p.workOffline;
            if (!printable) {
                for (PrintJob& job : p.jobs) job.printingSinceMs = 0;
                continue;
            }
            if (p.jobs.front().printingSinceMs == 0) p.jobs.front().printingSinceMs = nowMs;
            // Several jobs may end in one settle. With printMs 1000, a start at 5000 and now at
            // 7500, jobs end at 6000 and 7000 and a third prints since 7000: each start is the
            // previous end, not nowMs, so settling rarely loses no time.
            while (!p.jobs.empty() && nowMs - p.jobs.front().printingSinceMs >= world.printMs) {
                const std::int64_t done = p.jobs.front().printingSinceMs + world.printMs;
                p.jobs.erase(p.jobs.begin());
                if (!p.jobs.empty()) p.jobs.front().printingSinceMs = done;
            }
            if (!p.jobs.empty()) port->printing = true;
        }
    }
}

void InstallSwitchPrinter(World& world, const std::string& portPath, const std::string& productText) {
    for (Computer& c : world.computers) {
        bool installed = false;
        int usbPorts = 0;
        for (const Printer& p : c.printers) {
            installed = installed || p.switchPort == portPath;
            if (p.port.rfind("USB", 0) == 0) ++usbPorts;
        }
        if (installed) continue;
        char port[16];
        // Two queues already on USB ports give USB003.
        std::snprintf(port, sizeof port, "USB%03d", usbPorts + 1);
        Printer printer;
        printer.name = productText;
        printer.driver = productText;
        printer.port = port;
        printer.switchPort = portPath;
        c.printers.push_back(printer);
    }
}

}  // namespace zp::sim
