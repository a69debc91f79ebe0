/*
 * Plays the switch controller against the world: computes the values each reader sees and applies
 * writes. Report ids are looked up in kControllerReports, and the usages found there are split
 * arithmetically into a port and a kind of value. Callers must pass a valid switch index to the
 * report and value functions, which index the world directly; only the liveness check tests it.
 */
#include "sim/Firmware.h"

#include <algorithm>

#include "sim/ControllerReport.h"

namespace zp::sim {
namespace {

bool Live(const World& world, int sw, int upstream, int depth) {
    // The depth limit also ends the climb when switches feed each other in a ring.
    if (depth > kMaxCascadeDepth || sw < 0 || sw >= static_cast<int>(world.switches.size()) ||
        upstream < 0 || upstream > 3)
        return false;
    const Upstream& up = world.switches[sw].upstream[upstream];
    switch (up.kind) {
    case Upstream::Kind::Computer: {
        const Computer* pc = world.computer(up.pc);
        return up.cable && pc && pc->power;
    }
    case Upstream::Kind::Switch: {
        if (up.parentSwitch < 0 || up.parentSwitch >= static_cast<int>(world.switches.size()) ||
            up.parentPort < 0 || up.parentPort > 3)
            return false;
        const DownstreamPort& p = world.switches[up.parentSwitch].ports[up.parentPort];
        // Both ends of the cascade link must agree, and a port switched to nobody (0) passes no
        // host through.
        if (p.cascade != sw || p.switchedTo < 1 || p.switchedTo > 4) return false;
        // switchedTo counts from 1, upstream indexes from 0.
        return Live(world, up.parentSwitch, p.switchedTo - 1, depth + 1);
    }
    case Upstream::Kind::None:
        break;
    }
    return false;
}

const ControllerReport* FindReport(std::uint8_t id) {
    for (const ControllerReport& r : kControllerReports)
        if (r.reportId == id) return &r;
    return nullptr;
}

std::uint32_t UsageValue(const World& world, int sw, int reader, std::uint16_t usage) {
    // Tested first because 236 does not fit the per-port pattern below.
    if (usage == 236) return ConnectedMask(world, sw);
    // Ports lie 16 usages apart from 18: 58 - 18 = 40 gives port 2 with remainder 8, its device
    // value, while 59 is the assign request of that port.
    int port = (usage - 18) / 16;
    if (usage < 18 || port > 3) return 0;
    switch ((usage - 18) % 16) {
    case 0: return ControlValue(world, sw, port, reader);
    case 8: return world.switches[sw].ports[port].deviceValue & 0xFF;
    default: return 0;  // assign requests read back as 0
    }
}

}  // namespace

bool UpstreamLive(const World& world, int sw, int upstream) { return Live(world, sw, upstream, 0); }

// Bits 0-2 hold the assigned upstream, bit 3 attached, bit 5 busy and bits 6-7 the reader. An idle
// attached port switched to 2 and read through upstream 1 gives 0x02 + 0x08 + 0x40 = 0x4A.
std::uint32_t ControlValue(const World& world, int sw, int port, int reader) {
    const DownstreamPort& p = world.switches[sw].ports[port];
    std::uint32_t v = static_cast<std::uint32_t>(std::clamp(p.switchedTo, 0, 4));
    if (p.attached()) v |= 0x08;
    if (p.busy || p.printing) v |= 0x20;
    v |= static_cast<std::uint32_t>(reader & 3) << 6;
    return v;
}

// Bit k stands for upstream k: hosts live on 0 and 2 give 5.
std::uint32_t ConnectedMask(const World& world, int sw) {
    std::uint32_t mask = 0;
    for (int k = 0; k < 4; ++k)
        if (UpstreamLive(world, sw, k)) mask |= 1u << k;
    return mask;
}

bool ReadFeatureReport(const World& world, int sw, int reader, std::span<std::uint8_t> report) {
    if (report.size() < kControllerReportLength) return false;
    const ControllerReport* r = FindReport(report[0]);
    if (!r) return false;
    // Clears stale caller data so that padding reads as 0.
    std::fill(report.begin() + 1, report.end(), 0);
    for (std::uint8_t i = 0; i < r->usageCount; ++i)
        report[1 + i] = static_cast<std::uint8_t>(UsageValue(world, sw, reader, r->usages[i]));
    return true;
}

bool WriteFeatureReport(World& world, int sw, std::span<const std::uint8_t> report) {
    if (report.size() < kControllerReportLength) return false;
    const ControllerReport* r = FindReport(report[0]);
    // The shared report 2 is read-only, so a writable report has exactly one usage.
    if (!r || r->usageCount != 1) return false;
    std::uint16_t usage = r->usages[0];
    std::uint8_t value = report[1];
    if (usage == 18) return true;  // the probe: accepted, nothing changes
    int port = (usage - 18) / 16;
    DownstreamPort& p = world.switches[sw].ports[port];
    if ((usage - 18) % 16 == 8) {
        p.deviceValue = value;
        return true;
    }
    // Checked before the port is touched; 0 is refused too, so a write cannot leave a port
    // unassigned.
    if (value < 1 || value > 4) return false;
    p.switchedTo = value;
    return true;
}

}  // namespace zp::sim
