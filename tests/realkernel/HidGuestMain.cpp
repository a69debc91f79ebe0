// The HID guest: the hidraw backend and libZellportHID against uhid devices that play the
// switch controller behind the kernel's HID core.
#include <cstdio>

#include "platform/Handle.h"
#include "tests/realkernel/GuestHelpers.h"
#include "tests/realkernel/HidGuestChecks.h"

namespace zp::realkernel {

// Sets up the switch state that the guest's controllers play, puts their recorded requests into
// words, and runs the three groups of checks over one HidrawAccess. The groups compare against the
// values chosen in GuestWorld, so a change here also changes the reports they expect. main returns
// the number of failures as the exit code.
sim::World GuestWorld() {
    sim::World world = sim::NewWorld(4);
    world.computer(3)->power = false;
    sim::Switch& sw = world.switches[0];
    sw.ports[0] = {.preset = "keyboard", .cascade = -1, .switchedTo = 2, .deviceValue = 0x11, .busy = false};
    sw.ports[1] = {.preset = "printer", .cascade = -1, .switchedTo = 1, .deviceValue = 0x2C, .busy = true};
    sw.ports[2] = {.preset = "", .cascade = -1, .switchedTo = 3, .deviceValue = 0x00, .busy = false};
    sw.ports[3] = {.preset = "mouse", .cascade = -1, .switchedTo = 4, .deviceValue = 0x7F, .busy = false};
    return world;
}

std::string DescribeRequests(const std::vector<ReportRequest>& requests) {
    // Said in words, so that a call stopped before the device stands out in the log.
    if (requests.empty()) return "nothing reached the device";
    std::string out;
    for (const ReportRequest& r : requests) {
        if (!out.empty()) out += ", ";
        out += (r.kind == ReportRequest::Kind::Get ? "GET " : "SET ") + std::to_string(r.reportNumber) + " [" +
               SpacedHex(r.data) + "]" + (r.error ? " EIO" : "");
    }
    return out;
}

}  // namespace zp::realkernel

int main() {
    // Line buffering lets each line reach the console as it is printed, even if a later check
    // hangs.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    zp::realkernel::GuestChecks checks("hid");
    const std::size_t handlesAtStart = zp::OpenHandleCount();
    {
        // The inner scope destroys the access object before the handles are counted again.
        zp::hid::HidrawAccess access;
        zp::realkernel::CheckSimulatorController(checks, access);
        zp::realkernel::CheckControllerWithoutReportIds(checks, access);
        zp::realkernel::CheckReportLengths(checks, access);
    }
    // Catches a handle that any of the groups left open.
    checks.Expect(zp::OpenHandleCount() == handlesAtStart, "open handles", "%zu at the start, %zu at the end",
                  handlesAtStart, zp::OpenHandleCount());
    return checks.Finish();
}
