// The presets that can be plugged, and the switch's own parts.
#pragma once

#include <string_view>
#include <vector>

#include "sim/Preset.h"

namespace zp::sim {

// Presets by the names zellport-sim accepts; "switch" is the cascaded switch. A former
// name finds the preset under its present name.
const std::vector<Preset>& PlugPresets();
const Preset* FindPreset(std::string_view name);

// The switch's five-port hub, its HID controller on hub port 1, and the plain hubs
// that may sit between a computer and the switch.
const Preset& SwitchHubPreset();
const Preset& ControllerPreset();
const Preset& PlainHubPreset();

}  // namespace zp::sim
