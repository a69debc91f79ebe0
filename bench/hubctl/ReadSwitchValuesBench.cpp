// Cost of one GetDEDOruFeatures on a nine-value switch controller: descriptor fetch and
// parse, item building, and the feature reads from an in-memory device.
#include <benchmark/benchmark.h>

#include <memory>

#include "FakeFeatureDevice.h"
#include "hubctl/ZellportHID.h"

namespace {

using Fields = std::vector<std::pair<std::uint8_t, std::uint8_t>>;
// The order sets the report ids in the second benchmark: usage 18 gets id 1 and usage 236 gets id
// 9.
const std::uint8_t kNineUsages[] = {18, 34, 50, 66, 26, 42, 58, 74, 236};

// The device is registered once outside the loop, so its set-up is not timed; the features struct
// is zeroed anew on every pass.
void ReadAll(benchmark::State& state, const Fields& fields, std::size_t length, const std::vector<std::uint8_t>& ids) {
    zp::Handle handle = zp::RegisterHandle(std::make_unique<FakeFeatureDevice>(ByteFieldDescriptor(fields), length, ids));
    for (auto _ : state) {
        HubFeatures features{};
        if (GetDEDOruFeatures(handle, &features) != 1) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(features);
    }
    zp::CloseHandle(handle);
}

void BM_ReadNineValuesOneReport(benchmark::State& state) {
    Fields fields;
    for (std::uint8_t usage : kNineUsages) fields.push_back({1, usage});
    // All nine fields share report 1: one id byte and nine value bytes make the length of 10.
    ReadAll(state, fields, 10, {1});
}

void BM_ReadNineValuesReportEach(benchmark::State& state) {
    Fields fields;
    std::vector<std::uint8_t> ids;
    for (std::uint8_t usage : kNineUsages) {
        // The size is read before the push, so ids run from 1 to 9; HID reserves report id 0.
        ids.push_back(static_cast<std::uint8_t>(ids.size() + 1));
        fields.push_back({ids.back(), usage});
    }
    // Here a report holds its id byte and one value, hence length 2.
    ReadAll(state, fields, 2, ids);
}

}  // namespace

BENCHMARK(BM_ReadNineValuesOneReport)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadNineValuesReportEach)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
