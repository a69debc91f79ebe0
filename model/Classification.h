// What kind of device sits on a port, from what the topology library reports of it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "model/DeviceKind.h"
#include "platform/FixedString.h"

// classBytes: interface class, subclass, protocol. subtype: the HID top-level usage of
// an input device or the still-image type of an imaging device. name: the device's
// own name, possibly empty. pictureKey receives the base picture key.
DeviceKind ClassifyDevice(std::span<const std::uint8_t, 3> classBytes, std::int32_t subtype,
                          std::string_view name, zp::FixedString<21>& pictureKey);

// The first keyword of the kind table found anywhere in the name, ignoring the case
// of ASCII letters; a generic device when none is.
DeviceKind ClassifyByName(std::string_view name, zp::FixedString<21>& pictureKey);
