/*
 * Generates the controller's HID report descriptor from kControllerReports, with or without
 * padding fields. Build starts from the shared opening, adds one feature report per table row and
 * closes the collection.
 */
#include "sim/ControllerReport.h"
#include "sim/ReportDescriptors.h"

namespace zp::sim {
namespace {

std::vector<std::uint8_t> Build(bool padded) {
    std::vector<std::uint8_t> d = ControllerDescriptorOpening();
    for (const ControllerReport& r : kControllerReports) {
        d.insert(d.end(), {0x85, r.reportId});  // Report ID
        for (std::uint8_t i = 0; i < r.usageCount; ++i) {
            // Usages up to 0xFF take the one-byte item; larger ones need the two-byte item, low
            // byte first.
            std::uint16_t u = r.usages[i];
            if (u <= 0xFF)
                d.insert(d.end(), {0x09, static_cast<std::uint8_t>(u)});
            else
                d.insert(d.end(), {0x0A, static_cast<std::uint8_t>(u & 0xFF), static_cast<std::uint8_t>(u >> 8)});
        }
        d.insert(d.end(), {0x95, r.usageCount, 0xB1, 0x02});  // Report Count, Feature (Data, Var, Abs)
        // A report with one usage gets 5 - 1 - 1 = 3 padding bytes; report 2, with four usages,
        // gets none.
        std::uint8_t padding = static_cast<std::uint8_t>(kControllerReportLength - 1 - r.usageCount);
        if (padded && padding) d.insert(d.end(), {0x95, padding, 0xB1, 0x03});  // Feature (Const, Var, Abs)
    }
    d.push_back(0xC0);  // End Collection
    return d;
}

}  // namespace

// Leaves the collection open, so the caller must append the End Collection item. The maximum of
// 255 takes two bytes because HID reads a one-byte 0xFF as -1.
std::vector<std::uint8_t> ControllerDescriptorOpening() {
    return {
        0x06, 0x00, 0xFF,  // Usage Page (vendor 0xFF00)
        0x09, 0x01,        // Usage (1)
        0xA1, 0x01,        // Collection (Application)
        0x15, 0x00,        //   Logical Minimum (0)
        0x26, 0xFF, 0x00,  //   Logical Maximum (255)
        0x75, 0x08,        //   Report Size (8)
    };
}

const std::vector<std::uint8_t>& ControllerReportDescriptor() {
    static const std::vector<std::uint8_t> bytes = Build(true);
    return bytes;
}

const std::vector<std::uint8_t>& UnpaddedControllerReportDescriptor() {
    static const std::vector<std::uint8_t> bytes = Build(false);
    return bytes;
}

}  // namespace zp::sim
