#include "sim/SimComputer.h"

namespace zp::sim {

// One state file for all of them: its copies share what it last read, so the world is
// parsed once for each change, not once for each backend.
SimComputer::SimComputer(const std::string& worldPath, int pc) : SimComputer(StateFile(worldPath), pc) {}

SimComputer::SimComputer(const StateFile& world, int pc)
    : pc_(pc), host_(world, pc), database_(world, pc), hid_(world, pc), spooler_(world, pc), events_(world, pc), looks_(world) {}

Backends SimComputer::backends(Backends base) {
    base.usbHost = &host_;
    base.usbDatabase = &database_;
    base.hidAccess = &hid_;
    base.spooler = &spooler_;
    base.looks = &looks_;
    return base;
}

}  // namespace zp::sim
