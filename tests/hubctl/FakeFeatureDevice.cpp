/*
 * Simulates a HID device in memory for tests of the control library. A builder turns (report id,
 * usage) pairs into a descriptor, and the device serves that descriptor together with one stored
 * report per id. Requests are logged before they can fail, so tests also see refused ones. An
 * accepted write replaces the stored report, and later reads return it.
 */
#include "FakeFeatureDevice.h"

#include <algorithm>

std::vector<std::uint8_t> ByteFieldDescriptor(const std::vector<std::pair<std::uint8_t, std::uint8_t>>& fields) {
    std::vector<std::uint8_t> d = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,
                                   0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x01};
    // No id byte equals -1, so the first numbered field always gets its id item. Later fields
    // repeat it only when the id changes.
    int currentId = -1;
    for (const auto& [id, usage] : fields) {
        if (id != 0 && id != currentId) d.insert(d.end(), {0x85, id});
        currentId = id;
        d.insert(d.end(), {0x09, usage, 0xB1, 0x02});
    }
    d.push_back(0xC0);
    return d;
}

FakeFeatureDevice::FakeFeatureDevice(std::vector<std::uint8_t> d, std::size_t reportLength,
                                     const std::vector<std::uint8_t>& reportIds)
    : descriptor(std::move(d)) {
    for (std::uint8_t id : reportIds) {
        std::vector<std::uint8_t> report(reportLength, 0);
        // Needs a reportLength of at least 1.
        report[0] = id;
        reports[id] = report;
    }
}

void FakeFeatureDevice::SetByte(std::uint8_t reportId, std::size_t index, std::uint8_t value) {
    reports.at(reportId).at(index) = value;
}

bool FakeFeatureDevice::GetAttributes(zp::hid::Attributes& out) {
    ++calls;
    out = {0x1209, 0x0008, 0x0100};
    return !attributesFail;
}

bool FakeFeatureDevice::GetReportDescriptor(std::vector<std::uint8_t>& out) {
    ++calls;
    if (descriptorFails) return false;
    out = descriptor;
    return true;
}

bool FakeFeatureDevice::GetFeature(std::span<std::uint8_t> report) {
    ++calls;
    readIds.push_back(report[0]);
    auto stored = reports.find(report[0]);
    // The buffer must have exactly the stored length; a longer one fails as well.
    if (failingReads.count(report[0]) || stored == reports.end() || stored->second.size() != report.size()) {
        return false;
    }
    std::copy(stored->second.begin(), stored->second.end(), report.begin());
    return true;
}

bool FakeFeatureDevice::SetFeature(std::span<const std::uint8_t> report) {
    ++calls;
    writes.emplace_back(report.begin(), report.end());
    if (writesFail) return false;
    auto stored = reports.find(report[0]);
    if (stored == reports.end() || stored->second.size() != report.size()) return false;
    stored->second.assign(report.begin(), report.end());
    return true;
}
