// Get and set of usage values on fuzzed descriptors and fuzzed report buffers. Input:
// one byte giving the descriptor's length, the descriptor, then the report bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/hid/Parser.h"

using zp::hid::ReportType;
using zp::hid::UsageStatus;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t descriptorSize = std::min<std::size_t>(data[0], size - 1);
    const auto tlc = zp::hid::ParseReportDescriptor({data + 1, descriptorSize});
    if (!tlc) return 0;
    const std::uint8_t* rest = data + 1 + descriptorSize;
    const std::size_t restSize = size - 1 - descriptorSize;

    for (int t = 0; t < zp::hid::kReportTypeCount; ++t) {
        const auto type = static_cast<ReportType>(t);
        const std::size_t length = tlc->reportByteLength(type);
        if (length == 0) continue;
        std::vector<std::uint8_t> report(length, 0);
        for (std::size_t i = 0; i < length && i < restSize; ++i) report[i] = rest[i];
        for (const zp::hid::ReportCap& cap : tlc->valueCaps(type)) {
            for (std::uint32_t usage = cap.usageMin; usage <= cap.usageMax && usage < cap.usageMin + 4u; ++usage) {
                std::uint32_t value = 0x5A5A5A5Au;
                const auto u = static_cast<std::uint16_t>(usage);
                tlc->GetUsageValue(type, cap.usagePage, 0, u, value, report);
                std::vector<std::uint8_t> copy = report;
                const std::uint32_t written = value ^ 0x0F0F0F0Fu;
                if (tlc->SetUsageValue(type, cap.usagePage, cap.linkCollection, u, written, copy) != UsageStatus::Success) {
                    continue;
                }
                std::uint32_t back = 0;
                if (tlc->GetUsageValue(type, cap.usagePage, cap.linkCollection, u, back, copy) != UsageStatus::Success) {
                    continue;  // another cap of the same usage in another report may have taken byte 0
                }
                // What comes back is what went in, cut to the field's width, when this cap is
                // the only field of the usage in its report.
                std::size_t sameField = 0;
                for (const zp::hid::ReportCap& other : tlc->valueCaps(type)) {
                    if (other.usagePage == cap.usagePage && other.reportId == cap.reportId &&
                        u >= other.usageMin && u <= other.usageMax) {
                        ++sameField;
                    }
                }
                const std::uint32_t mask = cap.bitSize >= 32 ? ~0u : ((1u << cap.bitSize) - 1u);
                if (sameField == 1 && copy[0] == cap.reportId && back != (written & mask)) std::abort();
            }
        }
        // Arbitrary pages and usages from the input.
        for (std::size_t i = length; i + 4 <= restSize && i < length + 64; i += 4) {
            const auto page = static_cast<std::uint16_t>(rest[i] | rest[i + 1] << 8);
            const auto usage = static_cast<std::uint16_t>(rest[i + 2] | rest[i + 3] << 8);
            std::uint32_t value = 0;
            tlc->GetUsageValue(type, page, 0, usage, value, report);
            tlc->SetUsageValue(type, page, 0, usage, value + 1, report);
        }
    }
    return 0;
}
