// The feature items of one call, one per value usage of the feature value caps.
#include <limits>

#include "hubctl/HidContext.h"

namespace zp::hubctl {

bool HidContext::BuildFeatureItems() {
    report_.assign(caps_.featureReportByteLength, 0);

    valueCaps_.resize(caps_.numberFeatureValueCaps);
    std::size_t filled = 0;
    preparsed_->GetSpecificValueCaps(hid::ReportType::Feature, 0, 0, 0, valueCaps_, filled);
    valueCaps_.resize(filled);

    // Counted wide: a descriptor must not be able to wrap the count and outgrow the array.
    std::size_t usages = 0;
    for (const hid::ReportCap& cap : valueCaps_) {
        usages += cap.isRange ? (cap.usageMin <= cap.usageMax ? cap.usageMax - cap.usageMin + 1u : 0u) : 1u;
    }
    if (usages > std::numeric_limits<std::uint16_t>::max()) return false;

    // Places for the button caps are reserved but never filled, and never walked.
    items_.reserve(usages + caps_.numberFeatureButtonCaps);
    for (const hid::ReportCap& cap : valueCaps_) {
        FeatureItem item;
        item.usagePage = cap.usagePage;
        item.reportId = cap.reportId;
        if (!cap.isRange) {
            item.usage = cap.usage;
            items_.push_back(item);
            continue;
        }
        for (std::uint32_t usage = cap.usageMin; usage <= cap.usageMax; ++usage) {
            item.usage = static_cast<std::uint16_t>(usage);
            items_.push_back(item);
        }
    }
    return true;
}

}  // namespace zp::hubctl
