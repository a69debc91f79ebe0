#include <algorithm>

#include "hubctl/HidContext.h"
#include "hubctl/HubFeatureSlots.h"
#include "hubctl/ZellportHID.h"

namespace zp::hubctl {
namespace {

// Decodes every item of the report now in the buffer, and marks them read even when
// the parser cannot find their field (their value then stays as it was).
void DecodeReport(HidContext& context) {
    std::vector<std::uint8_t>& report = context.report();
    const std::uint8_t reportId = report[0];
    for (FeatureItem& item : context.items()) {
        if (item.reportId != reportId) continue;
        context.preparsed().GetUsageValue(hid::ReportType::Feature, item.usagePage, 0, item.usage, item.value,
                                          report);
        item.read = true;
    }
}

int ReadAll(Handle handle, HubFeatures* features) {
    if (!IsUsableHandle(handle) || features == nullptr) return 0;
    std::unique_ptr<HidContext> context = HidContext::Open(handle);
    if (!context) return 0;
    std::vector<FeatureItem>& items = context->items();
    std::vector<std::uint8_t>& report = context->report();
    for (FeatureItem& item : items) item.read = false;

    // One read per report id, as long as the reads succeed; a failed one does not stop
    // the walk, but the call then fails.
    bool result = true;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (IsNeverReadAlone(items[i].usage) || items[i].read) continue;
        std::fill(report.begin(), report.end(), std::uint8_t{0});
        bool ok = false;
        if (!report.empty()) {
            report[0] = static_cast<std::uint8_t>(items[i].reportId);
            ok = context->device().GetFeature(report);
        }
        if (ok) DecodeReport(*context);
        result = result && ok;
    }
    if (!result) return 0;  // the caller's record stays as it was

    for (const FeatureItem& item : items) {
        const int slot = SlotOfUsage(item.usage);
        if (slot < 0) continue;
        features->entries[slot].usage = item.usage;
        features->entries[slot].value = item.value;
    }
    return 1;
}

}  // namespace
}  // namespace zp::hubctl

extern "C" int GetDEDOruFeatures(void* handle, HubFeatures* features) {
    try {
        return zp::hubctl::ReadAll(handle, features);
    } catch (...) {
        return 0;
    }
}
