// One value usage of the switch controller's feature reports, as one call sees it.
#pragma once

#include <cstdint>

namespace zp::hubctl {

struct FeatureItem {
    bool isButton = false;  // always false: the switch is driven through values alone
    std::uint16_t usagePage = 0;
    std::uint32_t reportId = 0;
    bool read = false;
    std::uint16_t usage = 0;
    std::uint32_t value = 0;
};

}  // namespace zp::hubctl
