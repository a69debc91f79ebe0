/*
 * Answers queries on one parsed top-level collection from tables indexed by report type. The spans
 * handed out view the object's own vectors, so they hold only while it is alive and unchanged.
 */
#include "platform/hid/PreparsedData.h"

namespace zp::hid {

namespace {
// The enum can carry any byte value, so a cast 3 must be stopped before it indexes an array of
// three.
bool ValidType(ReportType type) { return static_cast<int>(type) < kReportTypeCount; }
}  // namespace

std::uint16_t PreparsedData::reportByteLength(ReportType type) const {
    switch (type) {
        case ReportType::Input: return caps_.inputReportByteLength;
        case ReportType::Output: return caps_.outputReportByteLength;
        case ReportType::Feature: return caps_.featureReportByteLength;
    }
    return 0;
}

std::uint16_t PreparsedData::reportByteLength(ReportType type, std::uint8_t reportId) const {
    if (!ValidType(type)) return 0;
    for (const auto& [id, length] : reportLengths_[static_cast<int>(type)]) {
        if (id == reportId) return length;
    }
    return 0;
}

std::span<const ReportCap> PreparsedData::valueCaps(ReportType type) const {
    if (!ValidType(type)) return {};
    return valueCaps_[static_cast<int>(type)];
}

std::span<const ReportCap> PreparsedData::buttonCaps(ReportType type) const {
    if (!ValidType(type)) return {};
    return buttonCaps_[static_cast<int>(type)];
}

UsageStatus PreparsedData::GetSpecificValueCaps(ReportType type, std::uint16_t usagePage,
                                                std::uint16_t linkCollection, std::uint16_t usage,
                                                std::span<ReportCap> out, std::size_t& count) const {
    // Set ahead of the type check, so that count is 0 on InvalidReportType as well.
    count = 0;
    if (!ValidType(type)) return UsageStatus::InvalidReportType;
    bool more = false;
    for (const ReportCap& cap : valueCaps_[static_cast<int>(type)]) {
        if (usagePage != 0 && cap.usagePage != usagePage) continue;
        if (linkCollection != 0 && cap.linkCollection != linkCollection) continue;
        if (usage != 0 && (usage < cap.usageMin || usage > cap.usageMax)) continue;
        // A full array matters only once a further cap matches: with room for 2, two matches give
        // Success, while a third leaves count at 2 and answers BufferTooSmall.
        if (count == out.size()) {
            more = true;
            break;
        }
        out[count++] = cap;
    }
    if (more) return UsageStatus::BufferTooSmall;
    return count == 0 ? UsageStatus::UsageNotFound : UsageStatus::Success;
}

}  // namespace zp::hid
