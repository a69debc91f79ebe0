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

// The same reports at their own lengths, without padding: what a device declares that
// takes each report only at its declared length.
const std::vector<std::uint8_t>& UnpaddedControllerReportDescriptor();

// The items every form of the controller's descriptor opens with: vendor page, the
// application collection (left open), byte-sized fields from 0 to 255.
std::vector<std::uint8_t> ControllerDescriptorOpening();

}  // namespace zp::sim
