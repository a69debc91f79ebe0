// The layout of a sysfs "descriptors" file: the device descriptor, then every
// configuration's full descriptor set, in index order.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace zp::usb::sysfs {

// The bytes stored for configuration number index: wTotalLength of them, or fewer when
// the file ends early. None when the file holds no such configuration.
std::optional<std::span<const std::uint8_t>> ConfigurationInDescriptors(
    std::span<const std::uint8_t> file, std::uint32_t index);

}  // namespace zp::usb::sysfs
