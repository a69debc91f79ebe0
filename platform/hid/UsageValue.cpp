// Get and set of one usage value inside a report buffer: little-endian bit fields that
// may cross byte boundaries, up to 32 bits wide (wider ones need the array calls).
#include <cstddef>

#include "platform/hid/PreparsedData.h"

namespace zp::hid {

namespace {

std::uint32_t ReadBits(std::span<const std::uint8_t> report, std::uint32_t firstBit, std::uint32_t bitCount) {
    std::uint32_t value = 0;
    for (std::uint32_t k = 0; k < bitCount; ++k) {
        const std::uint32_t bit = firstBit + k;
        if ((report[bit / 8] >> (bit % 8)) & 1u) value |= 1u << k;
    }
    return value;
}

void WriteBits(std::span<std::uint8_t> report, std::uint32_t firstBit, std::uint32_t bitCount, std::uint32_t value) {
    for (std::uint32_t k = 0; k < bitCount; ++k) {
        const std::uint32_t bit = firstBit + k;
        const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
        if ((value >> k) & 1u) {
            report[bit / 8] |= mask;
        } else {
            report[bit / 8] &= static_cast<std::uint8_t>(~mask);
        }
    }
}

// The element of cap that carries usage, or -1.
long ElementOf(const ReportCap& cap, std::uint16_t usage) {
    if (cap.isRange) {
        if (usage < cap.usageMin || usage > cap.usageMax) return -1;
        const long element = usage - cap.usageMin;
        return element < cap.reportCount ? element : -1;  // no field behind the rest of the range
    }
    return usage == cap.usage ? 0 : -1;  // a value array answers with its first element
}

struct Located {
    const ReportCap* cap = nullptr;
    std::uint32_t firstBit = 0;
};

// Finds the value field of page/usage in the report named by reportId; with anyReport,
// the first such field of any report when none is in reportId.
UsageStatus Locate(std::span<const ReportCap> caps, std::uint16_t usagePage, std::uint16_t linkCollection,
                   std::uint16_t usage, std::uint8_t reportId, bool anyReport, std::size_t reportBytes,
                   Located& out) {
    if (usagePage == 0 || usage == 0) return UsageStatus::UsageNotFound;
    const ReportCap* fallback = nullptr;
    long fallbackElement = -1;
    for (const ReportCap& cap : caps) {
        if (cap.usagePage != usagePage) continue;
        if (linkCollection != 0 && cap.linkCollection != linkCollection) continue;
        const long element = ElementOf(cap, usage);
        if (element < 0) continue;
        if (cap.reportId == reportId) {
            out.cap = &cap;
            out.firstBit = cap.startBit() + static_cast<std::uint32_t>(element) * cap.bitSize;
            break;
        }
        if (fallback == nullptr) {
            fallback = &cap;
            fallbackElement = element;
        }
    }
    if (out.cap == nullptr) {
        if (fallback == nullptr) return UsageStatus::UsageNotFound;
        if (!anyReport) return UsageStatus::IncompatibleReportId;
        out.cap = fallback;
        out.firstBit = fallback->startBit() + static_cast<std::uint32_t>(fallbackElement) * fallback->bitSize;
    }
    if (std::size_t{out.firstBit} + out.cap->bitSize > reportBytes * 8) return UsageStatus::InvalidReportLength;
    return UsageStatus::Success;
}

}  // namespace

UsageStatus PreparsedData::GetUsageValue(ReportType type, std::uint16_t usagePage, std::uint16_t linkCollection,
                                         std::uint16_t usage, std::uint32_t& value,
                                         std::span<const std::uint8_t> report) const {
    if (static_cast<int>(type) >= kReportTypeCount) return UsageStatus::InvalidReportType;
    const std::uint16_t length = reportByteLength(type);
    if (length == 0 || report.size() != length) return UsageStatus::InvalidReportLength;
    Located found;
    const UsageStatus status = Locate(valueCaps(type), usagePage, linkCollection, usage, report[0], false,
                                      report.size(), found);
    if (status != UsageStatus::Success) return status;
    if (found.cap->bitSize > 32) return UsageStatus::BufferTooSmall;
    value = ReadBits(report, found.firstBit, found.cap->bitSize);
    return UsageStatus::Success;
}

UsageStatus PreparsedData::SetUsageValue(ReportType type, std::uint16_t usagePage, std::uint16_t linkCollection,
                                         std::uint16_t usage, std::uint32_t value,
                                         std::span<std::uint8_t> report) const {
    if (static_cast<int>(type) >= kReportTypeCount) return UsageStatus::InvalidReportType;
    const std::uint16_t length = reportByteLength(type);
    if (length == 0 || report.size() != length) return UsageStatus::InvalidReportLength;
    // A buffer whose report id byte is still 0 takes the id of the field written first.
    const bool unclaimed = report[0] == 0;
    Located found;
    const UsageStatus status = Locate(valueCaps(type), usagePage, linkCollection, usage, report[0], unclaimed,
                                      report.size(), found);
    if (status != UsageStatus::Success) return status;
    if (found.cap->bitSize > 32) return UsageStatus::BufferTooSmall;
    WriteBits(report, found.firstBit, found.cap->bitSize, value);
    if (unclaimed) report[0] = found.cap->reportId;
    return UsageStatus::Success;
}

}  // namespace zp::hid
