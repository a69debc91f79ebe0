// The switch controller's behaviour on the world: the values each computer reads and
// what a feature report write does.
#pragma once

#include <cstdint>
#include <span>

#include "sim/World.h"

namespace zp::sim {

// Whether a live host stands behind upstream port k of switch sw: a computer that is
// switched on with its cable in, or a parent switch whose port is switched to a live
// host of its own.
bool UpstreamLive(const World& world, int sw, int upstream);

// The control value of downstream port i as read through upstream port `reader`.
std::uint32_t ControlValue(const World& world, int sw, int port, int reader);
std::uint32_t ConnectedMask(const World& world, int sw);

// report[0] names the report id; fills the rest. False for an unknown id or a buffer
// too short for the report.
bool ReadFeatureReport(const World& world, int sw, int reader, std::span<std::uint8_t> report);

// Applies a feature report; false when the controller refuses it (unknown or read-only
// report, assign request outside 1..4, short buffer).
bool WriteFeatureReport(World& world, int sw, std::span<const std::uint8_t> report);

}  // namespace zp::sim
