// The parsed form of one top-level collection: its caps, and get/set of usage values in
// report buffers of its layout. Plain data; copying it is cheap enough for one call.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/hid/ReportCaps.h"

namespace zp::hid {

class PreparsedData {
public:
    const Caps& caps() const { return caps_; }

    std::uint16_t reportByteLength(ReportType type) const;
    // Length of one report id's reports of that type, id byte included; 0 when the
    // collection has no such report.
    std::uint16_t reportByteLength(ReportType type, std::uint8_t reportId) const;

    // The caps HidP_Get{Value,Button}Caps returns, in stored order.
    std::span<const ReportCap> valueCaps(ReportType type) const;
    std::span<const ReportCap> buttonCaps(ReportType type) const;

    // The value caps matching page, link collection and usage, 0 meaning "any" for each
    // (HidP_GetSpecificValueCaps). Writes at most out.size() caps, sets count to the
    // number written, and answers BufferTooSmall when more would match.
    UsageStatus GetSpecificValueCaps(ReportType type, std::uint16_t usagePage,
                                     std::uint16_t linkCollection, std::uint16_t usage,
                                     std::span<ReportCap> out, std::size_t& count) const;

    // Raw unsigned value of a value usage (first element of a value array) in a report
    // buffer of exactly reportByteLength(type) bytes whose byte 0 is the report id.
    // linkCollection 0 means any. On any error value is left alone.
    UsageStatus GetUsageValue(ReportType type, std::uint16_t usagePage,
                              std::uint16_t linkCollection, std::uint16_t usage,
                              std::uint32_t& value, std::span<const std::uint8_t> report) const;

    // Writes the field's bitSize low bits of value and nothing else; on a buffer whose
    // byte 0 is still 0 it also writes the usage's report id into byte 0.
    UsageStatus SetUsageValue(ReportType type, std::uint16_t usagePage,
                              std::uint16_t linkCollection, std::uint16_t usage,
                              std::uint32_t value, std::span<std::uint8_t> report) const;

private:
    friend class DescriptorParser;

    Caps caps_;
    std::array<std::vector<ReportCap>, kReportTypeCount> valueCaps_;
    std::array<std::vector<ReportCap>, kReportTypeCount> buttonCaps_;
    std::array<std::vector<std::pair<std::uint8_t, std::uint16_t>>, kReportTypeCount> reportLengths_;
};

}  // namespace zp::hid
