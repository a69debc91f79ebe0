// Whether a controller call must fail by the switch's fault settings. A "next N"
// fault is used up call by call, so it is written back to the state file.
#pragma once

#include <random>

#include "sim/StateFile.h"

namespace zp::sim {

enum class FaultKind { Read, Write, Open };

FaultSetting& FaultOf(Switch& sw, FaultKind kind);
const FaultSetting& FaultOf(const Switch& sw, FaultKind kind);

// Decides for one call on switch sw, given the world as just read.
bool FaultStrikes(const StateFile& file, const World& world, int sw, FaultKind kind, std::mt19937& random);

}  // namespace zp::sim
