/*
 * Finds one configuration by stepping over those before it, using the total length in each header.
 * The result is a view into the caller's bytes, which must outlive it.
 */
#include "platform/usb/linux/DescriptorsFile.h"

#include <algorithm>
#include <cstddef>

namespace zp::usb::sysfs {

std::optional<std::span<const std::uint8_t>> ConfigurationInDescriptors(
    std::span<const std::uint8_t> file, std::uint32_t index) {
    constexpr std::size_t kDeviceDescriptorLength = 18;
    constexpr std::size_t kConfigurationHeaderLength = 9;
    if (file.size() < kDeviceDescriptorLength) return std::nullopt;
    std::size_t pos = kDeviceDescriptorLength;
    for (std::uint32_t n = 0;; ++n) {
        // Cannot wrap: pos moves on only by a total already checked against the remaining bytes.
        std::size_t remaining = file.size() - pos;
        if (remaining < 4) return std::nullopt;
        std::size_t total = file[pos + 2] | (file[pos + 3] << 8);
        // Returned before the length check below, so a cut-off configuration still yields what is
        // there.
        if (n == index) return file.subspan(pos, std::min(total, remaining));
        // Past a configuration that lies about its length nothing can be trusted.
        if (total < kConfigurationHeaderLength || total > remaining) return std::nullopt;
        pos += total;
    }
}

}  // namespace zp::usb::sysfs
