// What a soak holds the program to. After every step: the model's own invariants on
// every running computer. After quiet ticks: the switch holds only values a correct
// program leaves, and every connected computer shows exactly what they say.
// Each check returns what it found wrong, or an empty text.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "sim/World.h"

class CSwitchApp;
class CUSBDoc;

namespace soak {

// The kind a computer that sees the device writes for a preset the soak plugs; printers
// may stand as the default printer (12) as well.
std::optional<int> ExpectedKind(const std::string& preset);

std::string BrokenModelInvariant(const CUSBDoc& doc);

// running[pc - 1]: the program runs on computer pc.
std::string WrongSwitchValue(const zp::sim::World& world, const std::array<bool, 4>& running);

// Computer pc (connected, its program running) against the switch's values.
std::string WrongPicture(int pc, const CSwitchApp& app, const zp::sim::World& world);

// What a computer shows, slot by slot and port by port, for failure reports.
std::string ModelText(const CSwitchApp& app);

// A picture of the switch's values, for failure reports.
std::string SwitchText(const zp::sim::World& world);

}  // namespace soak
