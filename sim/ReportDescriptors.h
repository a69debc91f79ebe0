// HID report descriptors of the input presets and of the switch controller.
#pragma once

#include <cstdint>
#include <vector>

namespace zp::sim {

const std::vector<std::uint8_t>& KeyboardReportDescriptor();
const std::vector<std::uint8_t>& MouseReportDescriptor();
const std::vector<std::uint8_t>& JoystickReportDescriptor();
const std::vector<std::uint8_t>& HeadsetReportDescriptor();

// The controller's own: vendor page, one application collection, every writable usage
// in a feature report of its own (a write zeroes the rest of its report).
const std::vector<std::uint8_t>& ControllerReportDescriptor();

}  // namespace zp::sim
