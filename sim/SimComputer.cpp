#include "sim/SimComputer.h"

namespace zp::sim {

SimComputer::SimComputer(const std::string& worldPath, int pc)
    : pc_(pc),
      host_(StateFile(worldPath), pc),
      database_(StateFile(worldPath), pc),
      hid_(StateFile(worldPath), pc),
      spooler_(StateFile(worldPath), pc),
      events_(StateFile(worldPath), pc) {}

Backends SimComputer::backends(Backends base) {
    base.usbHost = &host_;
    base.usbDatabase = &database_;
    base.hidAccess = &hid_;
    base.spooler = &spooler_;
    return base;
}

}  // namespace zp::sim
