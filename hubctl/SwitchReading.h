// One reading of the switch, by what its nine values mean: A(i) the control value and
// D(i) the device value of downstream port i (0..3), M the connected mask.
#pragma once

#include <cstdint>

#include "hubctl/ZellportHID.h"

class SwitchReading {
public:
    explicit SwitchReading(const HubFeatures& values) : values_(values) {}

    std::int32_t A(std::int32_t port) const { return Entry(port & 3); }
    std::int32_t D(std::int32_t port) const { return Entry(4 + (port & 3)); }
    std::int32_t M() const { return Entry(8); }

private:
    std::int32_t Entry(std::int32_t slot) const { return static_cast<std::int32_t>(values_.entries[slot].value); }

    const HubFeatures& values_;
};
