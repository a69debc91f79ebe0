// String descriptors read through a hub, and the product string built from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/usb/Host.h"

namespace zp::usbtopo {

// An answer counts when at least 2 bytes came, it is a string descriptor, its bLength
// is exactly what came and it is even.
bool IsValidStringDescriptor(std::span<const std::uint8_t> data, std::size_t transferred);

// The language ids listed in string descriptor 0.
std::vector<std::uint16_t> LanguageIds(std::span<const std::uint8_t> descriptor);

// The text of a string descriptor, UTF-8.
std::string StringDescriptorText(std::span<const std::uint8_t> descriptor);

// One string descriptor (bLength bytes), or none when the request fails or the answer
// does not count.
std::optional<std::vector<std::uint8_t>> ReadStringDescriptor(usb::Hub& hub, std::uint32_t port,
                                                              std::uint8_t index,
                                                              std::uint16_t language);

// String iProduct in the first of the device's languages that answers.
std::optional<std::string> ProductString(usb::Hub& hub, std::uint32_t port, std::uint8_t iProduct);

}  // namespace zp::usbtopo
