// Print jobs that print: a queue's first job prints while the printer's switch port is
// switched to the queue's computer (the computer on, the printer plugged in, the queue
// not working offline), and leaves the queue printMs later; the next job follows. The
// port reads busy while a job prints. A port switched away stops the job, which starts
// again from the beginning when the port comes back.
//
// Progress is a function of the stored start times and the clock: every change of the
// world settles it before and after its edit (so that a start is stored), and every
// reading settles the copy it reads (so that a job is seen gone when its time is up,
// without anybody writing).
#pragma once

#include <cstdint>

#include "sim/World.h"

namespace zp::sim {

// Wall-clock milliseconds, the same in every process that shares a world.
std::int64_t PrintClockMs();

void SettlePrintJobs(World& world, std::int64_t nowMs);

// The printer queues a plugged printer gets on every computer: a queue named after the
// device, with its product text as the driver and a USB port, unless the computer has
// a queue for that switch port already (an installed queue stays when unplugged).
void InstallSwitchPrinter(World& world, const std::string& portPath, const std::string& productText);

}  // namespace zp::sim
