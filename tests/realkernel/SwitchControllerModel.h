// The switch controller as a uhid device plays it: the simulator's own report table and
// firmware rules on one switch of a world, read by one computer. Three layouts of the same
// reports: the simulator's (every report padded to one length), the same reports without
// padding (lengths differ by report id; such a device takes a report only at its declared
// length, as a strict USB device stalls any other), and one report without a report id.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "sim/World.h"

namespace zp::realkernel {

class SwitchControllerModel {
public:
    enum class Layout { Simulator, Unpadded, NoReportIds };

    // reader: the upstream port (0..3) the reading computer is cabled to.
    SwitchControllerModel(Layout layout, sim::World world, int reader);

    Layout layout() const { return layout_; }
    const std::vector<std::uint8_t>& descriptor() const { return descriptor_; }
    const sim::World& world() const { return world_; }

    // The report the device answers a GET_REPORT with: the id byte (0 without report
    // ids) and the data, at the report's declared length; none when the device refuses.
    std::optional<std::vector<std::uint8_t>> Read(std::uint8_t reportId);
    // A SET_REPORT's data, id byte first; false when the device refuses it.
    bool Write(std::span<const std::uint8_t> report);

    // From now on the device answers every read of this report id with an error.
    void FailReadsOf(std::uint8_t reportId) { failingReads_.insert(reportId); }
    void HealReads() { failingReads_.clear(); }

    // The declared length of a feature report, id byte included; 0 when not declared.
    std::size_t DeclaredLength(std::uint8_t reportId) const;

private:
    Layout layout_;
    sim::World world_;
    int reader_;
    std::vector<std::uint8_t> descriptor_;
    std::set<std::uint8_t> failingReads_;
};

}  // namespace zp::realkernel
