// The interface class, subclass and protocol that identify a device, taken from its
// configuration descriptor.
#pragma once

#include <cstdint>
#include <span>

#include "platform/usb/Host.h"

namespace zp::usbtopo {

// configuration: the whole configuration descriptor set (wTotalLength bytes). A device
// with string indexes reports its first interface; one without reports the last
// interface before the first descriptor that carries a string index or a strange
// length. classBytes is left alone when no interface qualifies.
void DeriveClassBytes(const usb::DeviceDescriptor& device, std::span<const std::uint8_t> configuration,
                      std::uint8_t classBytes[3]);

}  // namespace zp::usbtopo
