#include <algorithm>

#include "hubctl/HidContext.h"
#include "hubctl/ZellportHID.h"

namespace zp::hubctl {
namespace {

int WriteOne(Handle handle, std::uint16_t usage, std::uint32_t value) {
    if (!IsUsableHandle(handle)) return 0;
    std::unique_ptr<HidContext> context = HidContext::Open(handle);
    if (!context) return 0;
    auto& items = context->items();
    auto item = std::find_if(items.begin(), items.end(), [&](const FeatureItem& i) { return i.usage == usage; });
    // A usage that no item carries has no field to write: nothing is sent.
    if (item == items.end()) return 0;
    item->value = value;

    std::vector<std::uint8_t>& report = context->report();
    if (report.empty()) return 0;
    std::fill(report.begin(), report.end(), std::uint8_t{0});
    // The parser also puts the field's report id into byte 0 of the zeroed buffer. A
    // field it cannot place would leave an all-zero report: that is never sent.
    if (context->preparsed().SetUsageValue(hid::ReportType::Feature, item->usagePage, 0, item->usage, item->value,
                                           report) != hid::UsageStatus::Success) {
        return 0;
    }
    const bool sent = context->device().SetFeature(report);
    std::fill(report.begin(), report.end(), std::uint8_t{0});
    return sent ? 1 : 0;
}

}  // namespace
}  // namespace zp::hubctl

extern "C" int SetDEDOruFeatures(void* handle, int usage, int value) {
    try {
        return zp::hubctl::WriteOne(handle, static_cast<std::uint16_t>(usage), static_cast<std::uint32_t>(value));
    } catch (...) {
        return 0;
    }
}
