// The switch the monitor benchmarks tick: its sysfs tree for the Linux backends and the
// world its firmware keeps, device for device the same.
#pragma once

#include <string>

#include "sim/World.h"

// `others` storage devices on root hubs of eight ports ahead of the switch's bus, so
// that every tick's search walks past them; then the switch on the last bus with a
// printer, a scanner, a flash drive and, on its fourth port, a camera or a cascaded
// switch with a device of its own (nothing there when fourth is false).
std::string BenchSwitchTree(int others, bool cascade, bool fourth = true);

// The switch as its firmware keeps it: the same devices, all switched to computer 1.
zp::sim::World BenchSwitchWorld(bool cascade, bool fourth = true);
