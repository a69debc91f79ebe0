/*
 * Plays the controller's feature reports for one reader on switch index 0 of a simulated world.
 * The layout chosen at construction fixes the descriptor, and DeclaredLength then decides which
 * report ids exist and how many bytes they take. Read and Write translate between those bytes and
 * the simulator's fixed-length reports, so the values themselves live in world_. There is no
 * locking here: a caller that shares a model between threads has to serialise its calls.
 */
#include "tests/realkernel/SwitchControllerModel.h"

#include <algorithm>
#include <array>

#include "sim/ControllerReport.h"
#include "sim/Firmware.h"
#include "sim/ReportDescriptors.h"

namespace zp::realkernel {
namespace {

constexpr int kSwitch = 0;
// The report ids the simulator keeps port 0's control value, device value and assign
// request in; the report without ids carries these three fields.
constexpr std::uint8_t kControlReport = 1;
constexpr std::uint8_t kDeviceValueReport = 3;
constexpr std::uint8_t kAssignReport = 7;

const sim::ControllerReport* FindReport(std::uint8_t id) {
    for (const sim::ControllerReport& r : sim::kControllerReports)
        if (r.reportId == id) return &r;
    return nullptr;
}

// Adds three one-count Feature items (usages 18, 26, 27) and the closing 0xC0 to the shared
// opening, with no report id item. Their order is the byte order Read and Write use: control,
// device value, assign.
std::vector<std::uint8_t> NoReportIdDescriptor() {
    std::vector<std::uint8_t> d = sim::ControllerDescriptorOpening();
    d.insert(d.end(), {0x95, 0x01, 0x09, 18, 0xB1, 0x02, 0x09, 26, 0xB1, 0x02, 0x09, 27, 0xB1, 0x02, 0xC0});
    return d;
}

// One simulator report read at the simulator's own length.
std::optional<std::array<std::uint8_t, sim::kControllerReportLength>> SimRead(const sim::World& world, int reader,
                                                                               std::uint8_t id) {
    std::array<std::uint8_t, sim::kControllerReportLength> report{};
    report[0] = id;
    if (!sim::ReadFeatureReport(world, kSwitch, reader, report)) return std::nullopt;
    return report;
}

// Only byte 1 carries a value; the bytes after it go to the simulator as zero.
bool SimWrite(sim::World& world, std::uint8_t id, std::uint8_t value) {
    std::array<std::uint8_t, sim::kControllerReportLength> report{};
    report[0] = id;
    report[1] = value;
    return sim::WriteFeatureReport(world, kSwitch, report);
}

}  // namespace

SwitchControllerModel::SwitchControllerModel(Layout layout, sim::World world, int reader)
    : layout_(layout), world_(std::move(world)), reader_(reader) {
    switch (layout_) {
    case Layout::Simulator: descriptor_ = sim::ControllerReportDescriptor(); break;
    case Layout::Unpadded: descriptor_ = sim::UnpaddedControllerReportDescriptor(); break;
    case Layout::NoReportIds: descriptor_ = NoReportIdDescriptor(); break;
    }
}

// Unpadded counts one byte per usage plus the id byte, so a usageCount of 3 gives 4. Read treats
// the 0 of an undeclared id as a refusal.
std::size_t SwitchControllerModel::DeclaredLength(std::uint8_t reportId) const {
    switch (layout_) {
    case Layout::Simulator: return FindReport(reportId) ? sim::kControllerReportLength : 0;
    case Layout::Unpadded: {
        const sim::ControllerReport* r = FindReport(reportId);
        return r ? 1u + r->usageCount : 0;
    }
    case Layout::NoReportIds: return reportId == 0 ? 4 : 0;
    }
    return 0;
}

std::optional<std::vector<std::uint8_t>> SwitchControllerModel::Read(std::uint8_t reportId) {
    // Matched against the id the caller asked for, not the simulator's: with NoReportIds only a
    // failing id 0 has an effect, even though three simulator reports are read below.
    if (failingReads_.count(reportId)) return std::nullopt;
    const std::size_t length = DeclaredLength(reportId);
    if (length == 0) return std::nullopt;
    if (layout_ == Layout::NoReportIds) {
        auto control = SimRead(world_, reader_, kControlReport);
        auto device = SimRead(world_, reader_, kDeviceValueReport);
        auto assign = SimRead(world_, reader_, kAssignReport);
        if (!control || !device || !assign) return std::nullopt;
        return std::vector<std::uint8_t>{0, (*control)[1], (*device)[1], (*assign)[1]};
    }
    auto report = SimRead(world_, reader_, reportId);
    if (!report) return std::nullopt;
    // Drops the simulator's padding: with a usageCount of 2, only the first 3 bytes are returned.
    return std::vector<std::uint8_t>(report->begin(), report->begin() + static_cast<std::ptrdiff_t>(length));
}

bool SwitchControllerModel::Write(std::span<const std::uint8_t> report) {
    if (report.empty()) return false;
    switch (layout_) {
    case Layout::Simulator: return sim::WriteFeatureReport(world_, kSwitch, report);
    case Layout::Unpadded: {
        // An undeclared id has length 0, which no non-empty report matches, so this refuses
        // unknown ids too.
        if (report.size() != DeclaredLength(report[0])) return false;
        std::array<std::uint8_t, sim::kControllerReportLength> padded{};
        std::copy(report.begin(), report.end(), padded.begin());
        return sim::WriteFeatureReport(world_, kSwitch, padded);
    }
    case Layout::NoReportIds: {
        // Bytes beyond the fourth are accepted and ignored.
        if (report[0] != 0 || report.size() < DeclaredLength(0)) return false;
        // One report carries all three fields: it is taken whole or not at all. An assign
        // request of 0 asks for nothing.
        sim::World next = world_;
        // The writes go to the copy, so a refusal at any step leaves world_ as it was. For {0, 9,
        // 0, 0} control becomes 9, the device value 0, and the assign write is skipped.
        if (!SimWrite(next, kControlReport, report[1]) || !SimWrite(next, kDeviceValueReport, report[2])) return false;
        if (report[3] != 0 && !SimWrite(next, kAssignReport, report[3])) return false;
        world_ = std::move(next);
        return true;
    }
    }
    return false;
}

}  // namespace zp::realkernel
