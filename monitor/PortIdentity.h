// What identifying the device on one downstream port found: the topology library's
// answer and the kind and picture key the classification makes of it.
#pragma once

#include <cstdint>

#include "platform/FixedString.h"

struct PortIdentity {
    std::int32_t status = 0;      // PortStatus
    std::int32_t subtype = 0;
    std::uint8_t classBytes[3] = {};
    zp::FixedString<256> name;    // empty: the kind's display name is shown
    std::int32_t kind = 0;        // DeviceKind as classified (kind')
    zp::FixedString<21> pictureKey;
    // The name, or the kind's display name when there is none.
    zp::FixedString<256> DisplayName() const;
};
