// What the report descriptor parser gives: the capabilities of one top-level collection,
// laid out as the Windows HID parser reports them (byte 0 of every report buffer is the
// report id byte, also for a collection without report ids).
#pragma once

#include <cstdint>

namespace zp::hid {

enum class ReportType : std::uint8_t { Input = 0, Output = 1, Feature = 2 };
inline constexpr int kReportTypeCount = 3;

// Outcome of a usage lookup or a get/set of a usage value.
enum class UsageStatus : std::uint8_t {
    Success,
    UsageNotFound,          // no value cap of that page and usage in this report type
    IncompatibleReportId,   // the usage exists, but only in other reports than buffer[0]'s
    InvalidReportLength,    // the buffer is not exactly the report byte length of the type
    InvalidReportType,
    BufferTooSmall,         // more caps match than the caller's array holds, or the field
                            // is wider than the 32-bit value
};

struct Caps {
    std::uint16_t usage = 0;      // of the top-level collection
    std::uint16_t usagePage = 0;
    std::uint16_t inputReportByteLength = 0;
    std::uint16_t outputReportByteLength = 0;
    std::uint16_t featureReportByteLength = 0;
    std::uint16_t numberLinkCollectionNodes = 0;
    std::uint16_t numberInputButtonCaps = 0;
    std::uint16_t numberInputValueCaps = 0;
    std::uint16_t numberInputDataIndices = 0;
    std::uint16_t numberOutputButtonCaps = 0;
    std::uint16_t numberOutputValueCaps = 0;
    std::uint16_t numberOutputDataIndices = 0;
    std::uint16_t numberFeatureButtonCaps = 0;
    std::uint16_t numberFeatureValueCaps = 0;
    std::uint16_t numberFeatureDataIndices = 0;
};

// One button or value capability. A range cap covers usageMin..usageMax (usage equals
// usageMin); any other cap has usageMin == usageMax == usage.
struct ReportCap {
    std::uint16_t usagePage = 0;
    std::uint8_t reportId = 0;
    bool isButton = false;
    bool isRange = false;
    bool isAbsolute = false;
    bool hasNull = false;
    bool isConstant = false;
    std::uint16_t bitField = 0;        // the main item's data
    std::uint16_t linkCollection = 0;  // index of the innermost collection
    std::uint16_t linkUsagePage = 0;
    std::uint16_t linkUsage = 0;
    std::uint16_t bytePosition = 0;    // first byte of the field; byte 0 is the report id
    std::uint8_t bitPosition = 0;      // 0..7 inside that byte
    std::uint16_t bitSize = 0;         // bits of one element (0..256)
    std::uint16_t reportCount = 0;     // elements
    std::uint16_t usage = 0;
    std::uint16_t usageMin = 0;
    std::uint16_t usageMax = 0;
    std::uint16_t dataIndexMin = 0;
    std::uint16_t dataIndexMax = 0;
    std::int32_t logicalMin = 0;
    std::int32_t logicalMax = 0;
    std::int32_t physicalMin = 0;
    std::int32_t physicalMax = 0;
    std::uint32_t units = 0;
    std::uint32_t unitsExp = 0;

    // Bit offset of element 0 from the start of the report buffer.
    std::uint32_t startBit() const { return std::uint32_t{bytePosition} * 8u + bitPosition; }
};

}  // namespace zp::hid
