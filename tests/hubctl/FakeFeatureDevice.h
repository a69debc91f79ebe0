// A HID device that answers feature reports from memory and records every request.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/hid/Access.h"

// Descriptor of a vendor collection whose feature fields are one byte each, given as
// (report id, usage) in descriptor order; report id 0 means an unnumbered report.
std::vector<std::uint8_t> ByteFieldDescriptor(const std::vector<std::pair<std::uint8_t, std::uint8_t>>& fields);

class FakeFeatureDevice final : public zp::hid::Device {
public:
    // The device keeps one report per id (byte 0 = the id, 0 when unnumbered), each of
    // reportLength bytes.
    FakeFeatureDevice(std::vector<std::uint8_t> descriptor, std::size_t reportLength,
                      const std::vector<std::uint8_t>& reportIds);

    void SetByte(std::uint8_t reportId, std::size_t index, std::uint8_t value);
    std::uint8_t Byte(std::uint8_t reportId, std::size_t index) const { return reports.at(reportId).at(index); }

    bool GetAttributes(zp::hid::Attributes& out) override;
    bool GetReportDescriptor(std::vector<std::uint8_t>& out) override;
    bool GetFeature(std::span<std::uint8_t> report) override;
    bool SetFeature(std::span<const std::uint8_t> report) override;

    std::vector<std::uint8_t> descriptor;
    std::map<std::uint8_t, std::vector<std::uint8_t>> reports;
    std::set<std::uint8_t> failingReads;
    bool attributesFail = false;
    bool descriptorFails = false;
    bool writesFail = false;

    std::vector<std::uint8_t> readIds;               // report id of every GetFeature
    std::vector<std::vector<std::uint8_t>> writes;   // every SetFeature buffer
    int calls = 0;
};
