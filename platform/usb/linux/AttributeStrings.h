// String descriptors answered from sysfs attributes, for a device whose usbfs node
// cannot be opened: the kernel read the manufacturer, product and serial strings in
// US English (0x0409) when it enumerated the device, and that is all it kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "platform/usb/Host.h"

namespace zp::usb::sysfs {

inline constexpr std::uint16_t kUsEnglish = 0x0409;

// Fills data like a device answering GET_DESCRIPTOR(string, index, language) with
// wLength = data.size(); returns the bytes transferred, none when the string is not kept.
class SysfsTree;

std::optional<std::size_t> AnswerStringFromAttributes(SysfsTree& tree, const std::string& deviceDir,
                                                      const DeviceDescriptor& device,
                                                      std::uint8_t index, std::uint16_t language,
                                                      std::span<std::uint8_t> data);

}  // namespace zp::usb::sysfs
