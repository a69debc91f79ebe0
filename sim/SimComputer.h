// The simulated platform of one computer of a world: its USB host, device database,
// HID access, print spooler and device events, ready to be installed as backends.
#pragma once

#include <string>

#include "platform/Backends.h"
#include "sim/SimDeviceDatabase.h"
#include "sim/SimEventSource.h"
#include "sim/SimHidAccess.h"
#include "sim/SimHost.h"
#include "sim/SimSpooler.h"
#include "sim/StateFile.h"
#include "sim/WorldLooks.h"

namespace zp::sim {

class SimComputer {
public:
    SimComputer(const std::string& worldPath, int pc);
    SimComputer(const StateFile& world, int pc);

    int pc() const { return pc_; }
    Backends backends(Backends base = {});
    SimEventSource& events() { return events_; }
    SimSpooler& spooler() { return spooler_; }
    std::uint64_t unchangedWrites() const { return hid_.unchangedWrites(); }

private:
    int pc_;
    SimHost host_;
    SimDeviceDatabase database_;
    SimHidAccess hid_;
    SimSpooler spooler_;
    SimEventSource events_;
    WorldLooks looks_;
};

}  // namespace zp::sim
