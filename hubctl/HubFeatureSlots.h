// Where each switch value goes in the HubFeatures record, and the usages never read.
#pragma once

#include <array>
#include <cstdint>

namespace zp::hubctl {

// Slots 0-3: control values of ports 0-3; 4-7: their device values; 8: connected mask.
inline constexpr std::array<std::uint16_t, 9> kSlotUsages = {18, 34, 50, 66, 26, 42, 58, 74, 236};

inline int SlotOfUsage(std::uint16_t usage) {
    for (std::size_t slot = 0; slot < kSlotUsages.size(); ++slot) {
        if (kSlotUsages[slot] == usage) return static_cast<int>(slot);
    }
    return -1;
}

// 19 + 16i: an item with one of these usages never causes a read of its own.
inline bool IsNeverReadAlone(std::uint16_t usage) {
    return usage == 19 || usage == 35 || usage == 51 || usage == 67;
}

}  // namespace zp::hubctl
