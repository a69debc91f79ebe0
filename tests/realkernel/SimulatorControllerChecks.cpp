// The simulator's controller (ten numbered reports of one length) through hidraw.
#include <array>
#include <cstring>
#include <map>

#include "hubctl/ZellportHID.h"
#include "platform/Handle.h"
#include "tests/realkernel/HidGuestChecks.h"

namespace zp::realkernel {
namespace {

using Values = std::array<std::uint32_t, 9>;
// Drives the library against a controller with ten numbered reports and compares every value,
// request and change of state with a model kept in the test. The expected world and the expected
// values are carried from one write to the next, so the steps have to stay in order. CheckWrite
// serves the writes that succeed; the refused, failing and undeclared reports are checked one by
// one afterwards. Between steps the recorded requests are taken, so that each list belongs to a
// single step.
constexpr std::array<std::uint16_t, 9> kUsages = {18, 34, 50, 66, 26, 42, 58, 74, 236};

// What computer 2 reads from GuestWorld(): control values (switched-to computer, 0x08
// attached, 0x20 busy, reader << 6), device values as written, then the mask of live
// computers 1, 2 and 4.
constexpr Values kGuestValues = {0x4A, 0x69, 0x43, 0x4C, 0x11, 0x2C, 0x00, 0x7F, 0x0B};

// Gives pairs in slot order, usage in decimal and value in hex, such as "18=4a 34=69".
std::string ValuesText(const HubFeatures& f) {
    std::string out;
    char text[24];
    for (const HubFeatureEntry& e : f.entries) {
        std::snprintf(text, sizeof text, "%s%u=%02x", out.empty() ? "" : " ", e.usage, e.value);
        out += text;
    }
    return out;
}

// Compares by position: the right values in other slots fail, because callers find an entry by its
// slot.
bool Matches(const HubFeatures& f, const Values& values) {
    for (std::size_t slot = 0; slot < values.size(); ++slot)
        if (f.entries[slot].usage != kUsages[slot] || f.entries[slot].value != values[slot]) return false;
    return true;
}

// Every report id 1..10 read exactly once, each answered at 5 bytes.
bool OneReadPerReportId(const std::vector<ReportRequest>& requests) {
    // Counting per id is needed because ten requests alone could hide one report read twice and
    // another left out.
    std::map<int, int> reads;
    for (const ReportRequest& r : requests) {
        if (r.kind != ReportRequest::Kind::Get || r.error || r.data.size() != 5) return false;
        ++reads[r.reportNumber];
    }
    // Ten different ids, with each of 1 to 10 seen once, leaves no room for an id outside the
    // range.
    if (reads.size() != 10) return false;
    for (int id = 1; id <= 10; ++id)
        if (reads[id] != 1) return false;
    return true;
}

// The expected error is a parameter, so the same test serves accepted writes with 0 and refused
// ones with EIO.
bool OneSet(const std::vector<ReportRequest>& requests, std::uint8_t id, const std::vector<std::uint8_t>& data,
            int error) {
    return requests.size() == 1 && requests[0].kind == ReportRequest::Kind::Set && requests[0].reportNumber == id &&
           requests[0].data == data && requests[0].error == error;
}

// Copies the world out inside WithModel, so the comparison works on a snapshot and not on the
// model itself.
sim::World WorldOf(UhidDevice& device) {
    sim::World world;
    device.WithModel([&](SwitchControllerModel& m) { world = m.world(); });
    return world;
}

// A write, what reached the device, the world after it, and the values read back.
void CheckWrite(GuestChecks& checks, UhidDevice& device, Handle handle, const char* name, int usage, int value,
                const std::vector<std::uint8_t>& expectedReport, const sim::World& expectedWorld,
                const Values& expectedValues) {
    // The requests are taken before the values are read back; otherwise the reads would be mixed
    // with the write being checked.
    const int sent = SetDEDOruFeatures(handle, usage, value);
    const std::vector<ReportRequest> requests = device.TakeRequests();
    // The first byte of the expected report doubles as the report id, so that vector must not be
    // empty.
    checks.Expect(sent == 1 && OneSet(requests, expectedReport[0], expectedReport, 0), name,
                  "SetDEDOruFeatures(%d, %d) returned %d; %zu bytes crossed hidraw: %s", usage, value, sent,
                  requests.empty() ? 0 : requests[0].data.size(), DescribeRequests(requests).c_str());
    // Comparing whole worlds also catches a write that reached the right port but disturbed
    // another.
    checks.Expect(WorldOf(device) == expectedWorld, name, "the controller applied it and changed nothing else");
    HubFeatures read{};
    const int ok = GetDEDOruFeatures(handle, &read);
    // Drops the requests of the read-back, so the next step starts with an empty record.
    device.TakeRequests();
    checks.Expect(ok == 1 && Matches(read, expectedValues), name, "read back: %s", ValuesText(read).c_str());
}

}  // namespace

void CheckSimulatorController(GuestChecks& checks, hid::HidrawAccess& access) {
    UhidDevice device(SwitchControllerModel(SwitchControllerModel::Layout::Simulator, GuestWorld(), kGuestReader),
                      "Zellport test controller (simulator reports)", 0x0101);
    // A failed device is reported here with its own error, before the wait for a node that would
    // never appear.
    if (!checks.Expect(device.error().empty(), "simulator controller: uhid device", "%s",
                       device.error().empty() ? "made through /dev/uhid" : device.error().c_str())) {
        return;
    }
    const std::string node = device.WaitForHidraw(10);
    if (!checks.Expect(!node.empty(), "simulator controller: hidraw node", "%s", node.c_str())) return;
    const Handle handle = access.Open(node);
    if (!checks.Expect(handle != nullptr, "simulator controller: open", "HidrawAccess::Open(%s)", node.c_str())) return;
    // Removes what was recorded before the first library call, since the read below must show
    // exactly ten requests.
    device.TakeRequests();

    HubFeatures features{};
    int ok = GetDEDOruFeatures(handle, &features);
    std::vector<ReportRequest> requests = device.TakeRequests();
    // Slot 0 is 0x4A = 0x40 for reader 1, 0x08 attached and computer 2; slot 1 adds 0x20 for the
    // busy printer: 0x40 + 0x20 + 0x08 + 1 = 0x69.
    checks.Expect(ok == 1 && Matches(features, kGuestValues), "GetDEDOruFeatures: every value", "returned %d: %s", ok,
                  ValuesText(features).c_str());
    checks.Expect(OneReadPerReportId(requests), "GetDEDOruFeatures: one read per report id", "%zu reads: %s",
                  requests.size(), DescribeRequests(requests).c_str());

    // A device value: its own report, the other values untouched.
    sim::World expected = GuestWorld();
    expected.switches[0].ports[1].deviceValue = 0x5A;
    Values values = kGuestValues;
    // Slot 5 is usage 42, the device value of the second port.
    values[5] = 0x5A;
    CheckWrite(checks, device, handle, "SetDEDOruFeatures: device value", 42, 0x5A, {0x04, 0x5A, 0, 0, 0}, expected,
               values);
    // An assign request: port 1 goes to computer 3.
    expected.switches[0].ports[1].switchedTo = 3;
    // Only the computer part of the control value moves: 0x69 with 1 replaced by 3 is 0x6B. Slot 5
    // keeps the 0x5A from the write before.
    values[1] = 0x6B;
    CheckWrite(checks, device, handle, "SetDEDOruFeatures: assign request", 43, 3, {0x08, 0x03, 0, 0, 0}, expected,
               values);

    // The controller refuses an assign request to a fifth computer: the write fails.
    int sent = SetDEDOruFeatures(handle, 43, 9);
    // The expected world is still the one after the last successful write, so this also shows that
    // the refusal undid nothing.
    requests = device.TakeRequests();
    // The report did reach the device, in report 8 like the accepted one; the EIO comes from there
    // and turns into a return value of 0.
    checks.Expect(sent == 0 && OneSet(requests, 8, {0x08, 0x09, 0, 0, 0}, EIO) && WorldOf(device) == expected,
                  "SetDEDOruFeatures: refused report", "returned %d, world unchanged: %s", sent,
                  DescribeRequests(requests).c_str());

    // A report the device answers with an error: the call fails, the record stays.
    device.WithModel([](SwitchControllerModel& m) { m.FailReadsOf(2); });
    HubFeatures kept;
    // With every byte set to A5, even a partly filled record would differ from the copy.
    std::memset(&kept, 0xA5, sizeof kept);
    HubFeatures record = kept;
    ok = GetDEDOruFeatures(handle, &record);
    requests = device.TakeRequests();
    // Reads of report 2 work again from here on; the requests taken above still hold the failure.
    device.WithModel([](SwitchControllerModel& m) { m.HealReads(); });
    bool report2Failed = false;
    // Looks for the failure of report 2 anywhere in the list, since other reports may have been
    // read before it.
    for (const ReportRequest& r : requests) report2Failed = report2Failed || (r.reportNumber == 2 && r.error == EIO);
    checks.Expect(ok == 0 && std::memcmp(&record, &kept, sizeof kept) == 0 && report2Failed,
                  "GetDEDOruFeatures: failing report", "returned %d, record %s; %s", ok,
                  std::memcmp(&record, &kept, sizeof kept) == 0 ? "unchanged" : "CHANGED",
                  DescribeRequests(requests).c_str());

    // A report id the descriptor does not declare: hidraw forwards it unchecked and the
    // device refuses it.
    auto* hid = LookupHandleAs<hid::Device>(handle);
    // Five bytes like the declared reports, so only the id is out of the ordinary.
    std::vector<std::uint8_t> buffer = {0x30, 0, 0, 0, 0};
    const bool got = hid && hid->GetFeature(buffer);
    const bool set = hid && hid->SetFeature(std::vector<std::uint8_t>{0x30, 1, 0, 0, 0});
    requests = device.TakeRequests();
    // Two recorded requests, the read and then the write, show that both calls got as far as the
    // device and failed there.
    checks.Expect(!got && !set && requests.size() == 2 && requests[0].reportNumber == 0x30 && requests[0].error &&
                      requests[1].reportNumber == 0x30 && requests[1].error,
                  "undeclared report id 0x30", "GetFeature %s, SetFeature %s; %s", got ? "succeeded" : "failed",
                  set ? "succeeded" : "failed", DescribeRequests(requests).c_str());
    // Here the library itself finds no report for the usage and returns 0, so the device must see
    // nothing, unlike the case above.
    sent = SetDEDOruFeatures(handle, 99, 1);
    requests = device.TakeRequests();
    checks.Expect(sent == 0 && requests.empty(), "SetDEDOruFeatures: usage 99 not declared", "returned %d; %s", sent,
                  DescribeRequests(requests).c_str());

    // main compares the number of open handles after all groups, so this one has to be given back
    // here.
    checks.Expect(CloseHandle(handle), "simulator controller: close", "the handle closed");
}

}  // namespace zp::realkernel
