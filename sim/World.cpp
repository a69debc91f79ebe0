#include "sim/World.h"

#include <algorithm>

namespace zp::sim {

const Computer* World::computer(int number) const {
    for (const Computer& c : computers)
        if (c.number == number) return &c;
    return nullptr;
}

Computer* World::computer(int number) {
    for (Computer& c : computers)
        if (c.number == number) return &c;
    return nullptr;
}

World NewWorld(int computerCount) {
    computerCount = std::clamp(computerCount, 1, 4);
    World world;
    Switch top;
    for (int n = 1; n <= computerCount; ++n) {
        Computer pc;
        pc.number = n;
        pc.printers.push_back(Printer{"Office Laser", "Generic PostScript Printer", "FILE:", "", 0, true,
                                      false, {}});
        world.computers.push_back(pc);

        Upstream& up = top.upstream[n - 1];
        up.kind = Upstream::Kind::Computer;
        up.pc = n;
        // Each computer meets the switch somewhere else: directly on a root port of its
        // first or second controller, or behind one or two plain hubs.
        switch (n) {
        case 1: up.controller = 0; up.rootPort = 1; break;
        case 2: up.controller = 1; up.rootPort = 2; break;
        case 3: up.controller = 0; up.rootPort = 3; up.hubs = {4}; break;
        default: up.controller = 0; up.rootPort = 4; up.hubs = {2, 1}; break;
        }
    }
    world.switches.push_back(top);
    return world;
}

}  // namespace zp::sim
