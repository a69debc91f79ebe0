// The simulated platform of one computer of a world: its USB host, device database,
// HID access and device events, ready to be installed as the process's backends.
#pragma once

#include <string>

#include "platform/Backends.h"
#include "sim/SimDeviceDatabase.h"
#include "sim/SimEventSource.h"
#include "sim/SimHidAccess.h"
#include "sim/SimHost.h"

namespace zp::sim {

class SimComputer {
public:
    SimComputer(const std::string& worldPath, int pc);

    int pc() const { return pc_; }
    // The spooler is left as it is: the simulator's USB side does not provide one.
    Backends backends(Backends base = {});
    SimEventSource& events() { return events_; }

private:
    int pc_;
    SimHost host_;
    SimDeviceDatabase database_;
    SimHidAccess hid_;
    SimEventSource events_;
};

}  // namespace zp::sim
