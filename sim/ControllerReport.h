// The switch controller's feature reports: which report id carries which usage. The
// firmware and the controller's report descriptor are both written from this table.
#pragma once

#include <cstdint>

namespace zp::sim {

struct ControllerReport {
    std::uint8_t reportId;
    std::uint8_t usageCount;
    std::uint16_t usages[4];
};

// Every report is one id byte and four data bytes; unused bytes are padding.
inline constexpr std::uint8_t kControllerReportLength = 5;

// The control value of port 0 is written (as a probe) and so stands alone; the other
// control values and the connected mask are only read and share a report; each device
// value and each assign request has a report of its own, because a write zeroes every
// other field of its report.
inline constexpr ControllerReport kControllerReports[] = {
    {1, 1, {18}},
    {2, 4, {34, 50, 66, 236}},
    {3, 1, {26}},
    {4, 1, {42}},
    {5, 1, {58}},
    {6, 1, {74}},
    {7, 1, {27}},
    {8, 1, {43}},
    {9, 1, {59}},
    {10, 1, {75}},
};

}  // namespace zp::sim
