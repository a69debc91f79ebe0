// A controller whose one feature report has no report id: byte 0 stays 0 both ways.
#include "hubctl/ZellportHID.h"
#include "platform/Handle.h"
#include "tests/realkernel/HidGuestChecks.h"

namespace zp::realkernel {
namespace {

// Plays a controller with a single feature report and no report id, and checks that the library
// reads and writes it through hidraw. Each step makes one library call, takes the requests the
// device recorded, and compares both the bytes and the device's world with what is expected. The
// requests have to be taken after each step, because OnlyRequest accepts a list of exactly one.
sim::World ModelWorld(UhidDevice& device) {
    sim::World world;
    device.WithModel([&](SwitchControllerModel& m) { world = m.world(); });
    return world;
}

// Demands a single request, with report number 0, the exact bytes and no error. An extra read
// before a write would fail it too.
bool OnlyRequest(const std::vector<ReportRequest>& requests, ReportRequest::Kind kind,
                 const std::vector<std::uint8_t>& data) {
    return requests.size() == 1 && requests[0].kind == kind && requests[0].reportNumber == 0 &&
           requests[0].data == data && requests[0].error == 0;
}

}  // namespace

void CheckControllerWithoutReportIds(GuestChecks& checks, hid::HidrawAccess& access) {
    UhidDevice device(SwitchControllerModel(SwitchControllerModel::Layout::NoReportIds, GuestWorld(), kGuestReader),
                      "Zellport test controller (no report ids)", 0x0102);
    // If the device could not be made there is nothing to wait for; the empty node then fails the
    // next check, which prints the error.
    const std::string node = device.error().empty() ? device.WaitForHidraw(10) : "";
    if (!checks.Expect(!node.empty(), "no report ids: hidraw node", "%s%s", node.c_str(), device.error().c_str()))
        return;
    const Handle handle = access.Open(node);
    if (!checks.Expect(handle != nullptr, "no report ids: open", "HidrawAccess::Open(%s)", node.c_str())) return;
    // Discards whatever was recorded up to the open, so the next list holds only what the library
    // call causes.
    device.TakeRequests();

    // Usages 18 (control value), 26 (device value) and 27 (assign request) of port 0.
    HubFeatures features{};
    const int ok = GetDEDOruFeatures(handle, &features);
    std::vector<ReportRequest> requests = device.TakeRequests();
    // One read answers for all usages: after the leading 0 come 4A for usage 18, 11 for usage 26
    // and 00 for usage 27. Slots 1 and 8 belong to usages this report lacks, so their usage stays
    // 0.
    checks.Expect(ok == 1 && features.entries[0].usage == 18 && features.entries[0].value == 0x4A &&
                      features.entries[4].usage == 26 && features.entries[4].value == 0x11 &&
                      features.entries[1].usage == 0 && features.entries[8].usage == 0 &&
                      OnlyRequest(requests, ReportRequest::Kind::Get, {0x00, 0x4A, 0x11, 0x00}),
                  "no report ids: GetDEDOruFeatures", "returned %d, usage 18 = %02x, usage 26 = %02x; %s", ok,
                  features.entries[0].value, features.entries[4].value, DescribeRequests(requests).c_str());

    // The complete world is compared after each write, so a change to another port or computer is
    // caught as well.
    sim::World expected = GuestWorld();
    expected.switches[0].ports[0].deviceValue = 0x33;
    // Usage 26 is the third byte, and the others go out as 0. The 0 in the assign byte switches
    // nothing: the port stays at computer 2.
    int sent = SetDEDOruFeatures(handle, 26, 0x33);
    requests = device.TakeRequests();
    checks.Expect(sent == 1 && OnlyRequest(requests, ReportRequest::Kind::Set, {0x00, 0x00, 0x33, 0x00}) &&
                      ModelWorld(device) == expected,
                  "no report ids: SetDEDOruFeatures device value", "returned %d; %s", sent,
                  DescribeRequests(requests).c_str());

    // The assign request shares the report: its write zeroes the device value.
    expected.switches[0].ports[0].deviceValue = 0;
    // The expected world carries over from the previous write, so only the fields this one changes
    // are set here.
    expected.switches[0].ports[0].switchedTo = 4;
    // Computer 4 goes into the last byte, and the device value's byte is 0 in the same report.
    sent = SetDEDOruFeatures(handle, 27, 4);
    requests = device.TakeRequests();
    checks.Expect(sent == 1 && OnlyRequest(requests, ReportRequest::Kind::Set, {0x00, 0x00, 0x00, 0x04}) &&
                      ModelWorld(device) == expected,
                  "no report ids: SetDEDOruFeatures assign request", "returned %d; %s", sent,
                  DescribeRequests(requests).c_str());
    checks.Expect(CloseHandle(handle), "no report ids: close", "the handle closed");
}

}  // namespace zp::realkernel
