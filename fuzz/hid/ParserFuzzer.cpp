// Any byte string as a report descriptor: the parser must refuse it or give caps that
// stay inside the reports they describe.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/hid/Parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto collections = zp::hid::ParseTopLevelCollections({data, size});
    if (!collections) return 0;
    for (const zp::hid::PreparsedData& tlc : *collections) {
        for (int t = 0; t < zp::hid::kReportTypeCount; ++t) {
            const auto type = static_cast<zp::hid::ReportType>(t);
            const std::size_t bits = std::size_t{tlc.reportByteLength(type)} * 8;
            for (auto caps : {tlc.valueCaps(type), tlc.buttonCaps(type)}) {
                for (const zp::hid::ReportCap& cap : caps) {
                    // Arrays share one field among their usages; a variable cap spans its count.
                    const std::size_t end = cap.startBit() + std::size_t{cap.bitSize} * cap.reportCount;
                    if (cap.startBit() < 8 || end > bits) std::abort();
                }
            }
        }
    }
    return 0;
}
