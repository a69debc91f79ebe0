// The topology and control libraries driven through the simulated backends: what each
// computer finds, and what each preset looks like to it.
#include <gtest/gtest.h>

#include <cstring>

#include "TempWorld.h"
#include "hubctl/ZellportHID.h"
#include "platform/Handle.h"
#include "sim/SimComputer.h"
#include "sim/WorldEdits.h"
#include "usbtopo/USBZellport.h"

namespace zp::sim {
namespace {

// A null hub means no switch was found. Otherwise the caller owns the handle and must close it, or
// the fixture's handle count fails the test.
struct Found {
    Handle hub = nullptr;
    int controller = -1;
    int rootPort = -1;
};

// Controllers 0-9, every root port, as the program searches.
Found FindSwitchHub() {
    // A controller that does not open is skipped rather than ending the search, since the switch
    // may be on a later one, as it is for computer 2.
    for (int c = 0; c < 10; ++c) {
        std::int32_t count = 0;
        Handle root = InitializeAndGetPorts(&count, c);
        if (!root) continue;
        for (int j = 1; j <= count; ++j) {
            // status works both ways: it carries the port number in and the port's status out, so
            // it has to be set again before each call.
            std::int32_t status = j, type = 0;
            std::uint8_t classBytes[3] = {};
            char name[256] = {};
            Handle h = GetZevirERovStatus(root, &status, &type, classBytes, name);
            // A handle alone does not mark the switch, because HID devices return one too. The
            // match keeps its handle and closes the root; other handles are closed before the next
            // port.
            if (h && status == PortSwitchHub) {
                CloseHandle(root);
                return {h, c, j};
            }
            if (h) CloseHandle(h);
        }
        CloseHandle(root);
    }
    return {};
}

// Holds no open handle, only whether the call returned one, so a report can be dropped without
// cleanup.
struct PortReport {
    std::int32_t status = -1;
    std::int32_t type = 0;
    std::uint8_t classBytes[3] = {};
    char name[256] = {};
    bool handle = false;
};

// Asks about one port of an open hub, counted from 1, and closes the handle it gets. Tests that
// need the handle itself call GetZevirERovStatus directly.
PortReport Status(Handle hub, int port) {
    PortReport r;
    r.status = port;
    Handle h = GetZevirERovStatus(hub, &r.status, &r.type, r.classBytes, r.name);
    r.handle = h != nullptr;
    if (h) CloseHandle(h);
    return r;
}

// Checks for handle leaks around each test: the count is taken when the fixture is built and must
// be the same at TearDown. An ASSERT that leaves a test early skips its CloseHandle calls, so a
// leak reported next to another failure may just follow from it.
class LibrariesOnSim : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(OpenHandleCount(), handlesBefore_); }
    TempWorld world_;
    std::size_t handlesBefore_ = OpenHandleCount();
};

TEST_F(LibrariesOnSim, EachComputerFindsTheSwitchWhereItsCableGoesIn) {
    struct Case {
        int pc, controller, rootPort;
    };
    // Computer 3 meets it behind one plain hub, computer 4 behind two.
    for (Case c : {Case{1, 0, 1}, Case{2, 1, 2}, Case{3, 0, 3}, Case{4, 0, 4}}) {
        SCOPED_TRACE(c.pc);
        // Declared before the ScopedBackends that uses its backends, so it is destroyed after
        // them. One computer's backends are installed at a time, and each pass searches as a
        // different computer.
        SimComputer computer(world_.path(), c.pc);
        ScopedBackends installed(computer.backends());
        Found f = FindSwitchHub();
        ASSERT_NE(f.hub, nullptr);
        EXPECT_EQ(f.controller, c.controller);
        EXPECT_EQ(f.rootPort, c.rootPort);
        // Hub port 1 is the switch's own controller. It reports PortHidUnreachable and still
        // returns a handle, and it is through this handle that other tests read and write
        // features.
        PortReport controller = Status(f.hub, 1);
        EXPECT_EQ(controller.status, PortHidUnreachable);
        EXPECT_TRUE(controller.handle);
        CloseHandle(f.hub);
    }
    ASSERT_TRUE(world_.Edit([](World& w, std::string& e) { return SetCable(w, 4, false, e); }));
    SimComputer four(world_.path(), 4);
    ScopedBackends installed(four.backends());
    EXPECT_EQ(FindSwitchHub().hub, nullptr);
}

// Plugs each preset in turn into downstream port 2 and reads it as computer 1. The type number has
// to be read together with the class: 1 appears for the scanner and for the bare headset, 2 for
// the camera and the mouse. The plain hub and the switch share class and name, and differ in
// status and handle.
TEST_F(LibrariesOnSim, EveryPresetReportsItsStatusClassTypeAndName) {
    struct Case {
        const char* preset;
        std::int32_t status;
        std::uint8_t cls, sub, proto;
        std::int32_t type;
        const char* name;
        bool handle;
    };
    const Case cases[] = {
        {"printer", PortDevice, 7, 1, 2, 0, "Tessaly Laser 1220", false},
        {"printer-inkjet", PortDevice, 7, 1, 2, 0, "Norvik InkStar 560", false},
        {"printer-mfp", PortDevice, 7, 1, 2, 0, "Brandt MFP 3200 Drucker", false},
        {"scanner", PortDevice, 6, 1, 1, 1, "Norvik ScanDesk 4800", false},
        {"camera", PortDevice, 6, 1, 1, 2, "Kestrel PC-20 Digital Camera", false},
        {"storage", PortDevice, 8, 6, 0x50, 0, "USB Mass Storage Device", false},
        {"keyboard", PortDevice, 3, 1, 1, 6, "USB Input Device", true},
        {"mouse", PortDevice, 3, 1, 2, 2, "USB Input Device", true},
        {"joystick", PortDevice, 3, 0, 0, 4, "USB Input Device", true},
        {"speaker", PortDevice, 1, 1, 0, 0, "USB Audio Device", false},
        {"ethernet", PortDevice, 2, 0x0C, 7, 0, "USB Ethernet Adapter", false},
        {"hub", PortOtherHub, 9, 0, 0, 0, "Generic USB Hub", false},
        {"headset-speaker", PortDevice, 1, 1, 0, 0, "USB Composite Device", false},
        {"headset-bare", PortDevice, 3, 0, 0, 1, "USB Composite Device", true},
        {"unknown", PortDevice, 0xFF, 0xFF, 0xFF, 0, "", false},
        {"switch", PortSwitchHub, 9, 0, 0, 0, "Generic USB Hub", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        // Clears what the previous case left: the port must be empty before the next plug, and an
        // inner switch, which adds an entry to switches, must not stay behind.
        ASSERT_TRUE(world_.Edit([&](World& w, std::string& e) {
            w.switches.resize(1);
            w.switches[0].ports[1] = DownstreamPort{};
            return PlugDevice(w, "2", c.preset, e);
        }));
        SimComputer computer(world_.path(), 1);
        ScopedBackends installed(computer.backends());
        Found f = FindSwitchHub();
        ASSERT_NE(f.hub, nullptr);
        PortReport r = Status(f.hub, 3);  // downstream port 2 is switch hub port 3
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.classBytes[0], c.cls);
        EXPECT_EQ(r.classBytes[1], c.sub);
        EXPECT_EQ(r.classBytes[2], c.proto);
        EXPECT_EQ(r.type, c.type);
        EXPECT_STREQ(r.name, c.name);
        EXPECT_EQ(r.handle, c.handle);
        EXPECT_EQ(Status(f.hub, 2).status, PortNoDevice);
        CloseHandle(f.hub);
    }
}

// Visibility and attachment come from different sources: the hub port shows only what is switched
// to the reading computer, while the controller's value tells of the device regardless. Here that
// value is 1 | 0x08 | 0x40 = 0x49.
TEST_F(LibrariesOnSim, PortSwitchedElsewhereIsNotSeenButIsReportedAttached) {
    ASSERT_TRUE(world_.Edit([](World& w, std::string& e) { return PlugDevice(w, "2", "scanner", e); }));
    SimComputer two(world_.path(), 2);
    ScopedBackends installed(two.backends());
    Found f = FindSwitchHub();
    ASSERT_NE(f.hub, nullptr);
    EXPECT_EQ(Status(f.hub, 3).status, PortNoDevice);
    std::int32_t status = 1, type = 0;
    std::uint8_t cb[3] = {};
    char name[256] = {};
    Handle controller = GetZevirERovStatus(f.hub, &status, &type, cb, name);
    ASSERT_NE(controller, nullptr);
    HubFeatures values{};
    ASSERT_EQ(GetDEDOruFeatures(controller, &values), 1);
    EXPECT_EQ(values.entries[1].usage, 34);
    EXPECT_EQ(values.entries[1].value, 1u | 0x08 | 1u << 6);  // attached, switched to PC 1, read by PC 2
    EXPECT_EQ(values.entries[8].value, 0b1111u);
    CloseHandle(controller);
    CloseHandle(f.hub);
}

TEST_F(LibrariesOnSim, ControllerWritesSwitchPortsAndStoreDeviceValues) {
    ASSERT_TRUE(world_.Edit([](World& w, std::string& e) { return PlugDevice(w, "2", "scanner", e); }));
    SimComputer one(world_.path(), 1);
    ScopedBackends installed(one.backends());
    Found f = FindSwitchHub();
    ASSERT_NE(f.hub, nullptr);
    std::int32_t status = 1, type = 0;
    std::uint8_t cb[3] = {};
    char name[256] = {};
    Handle controller = GetZevirERovStatus(f.hub, &status, &type, cb, name);
    ASSERT_NE(controller, nullptr);

    // The baseline for the four writes below: the probe and the repeated 0x67 change nothing,
    // while the first 0x67 and the port switch raise the counter by one each.
    const std::uint64_t start = world_.Load().changeCounter;
    EXPECT_EQ(SetDEDOruFeatures(controller, 18, 0), 1);     // the probe
    EXPECT_EQ(SetDEDOruFeatures(controller, 42, 0x67), 1);  // kind 7, owner 3
    EXPECT_EQ(SetDEDOruFeatures(controller, 42, 0x67), 1);  // the same value again
    EXPECT_EQ(SetDEDOruFeatures(controller, 43, 3), 1);     // port 2 to PC 3
    World w = world_.Load();
    // Only the two writes that changed something rewrote the world; the other two are
    // counted by the simulated controller.
    EXPECT_EQ(w.changeCounter, start + 2);
    EXPECT_EQ(one.unchangedWrites(), 2u);
    EXPECT_EQ(w.switches[0].ports[1].deviceValue, 0x67u);
    EXPECT_EQ(w.switches[0].ports[1].switchedTo, 3);
    EXPECT_EQ(w.switches[0].ports[0].deviceValue, 0u);  // the write zeroed no neighbour
    EXPECT_EQ(Status(f.hub, 3).status, PortNoDevice);   // gone from this computer's tree

    HubFeatures values{};
    // The controller handle still works after port 2 has moved away, since the controller is not
    // behind a switched port. Computer 1 reads as index 0, so entry 1 is 3 | 0x08 = 0x0B, with no
    // reader bits.
    ASSERT_EQ(GetDEDOruFeatures(controller, &values), 1);
    EXPECT_EQ(values.entries[5].value, 0x67u);
    EXPECT_EQ(values.entries[1].value, 3u | 0x08);
    CloseHandle(controller);
    CloseHandle(f.hub);
}

TEST_F(LibrariesOnSim, CascadedSwitchIsReachedThroughTheParentPortSwitchedHere) {
    // The order matters: "3.2" exists only once the switch is in port 3. The && chain stops at the
    // first edit that fails.
    ASSERT_TRUE(world_.Edit([](World& w, std::string& e) {
        return PlugDevice(w, "3", "switch", e) && PlugDevice(w, "3.2", "keyboard", e) && SwitchPortTo(w, "3", 2, e);
    }));
    for (int pc : {1, 2}) {
        SCOPED_TRACE(pc);
        SimComputer computer(world_.path(), pc);
        ScopedBackends installed(computer.backends());
        Found f = FindSwitchHub();
        ASSERT_NE(f.hub, nullptr);
        std::int32_t status = 4, type = 0;  // downstream port 3 is switch hub port 4
        std::uint8_t cb[3] = {};
        char name[256] = {};
        Handle inner = GetZevirERovStatus(f.hub, &status, &type, cb, name);
        if (pc == 1) {
            EXPECT_EQ(status, PortNoDevice);
            EXPECT_EQ(inner, nullptr);
            CloseHandle(f.hub);
            continue;
        }
        ASSERT_EQ(status, PortSwitchHub);
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(Status(inner, 3).classBytes[0], 3);  // the keyboard on its port 2
        // The previous call overwrote status with PortSwitchHub, so the port number is set again.
        // Port 1 of the inner hub is its own controller, just as on the outer one.
        status = 1;
        Handle controller = GetZevirERovStatus(inner, &status, &type, cb, name);
        ASSERT_NE(controller, nullptr);
        HubFeatures values{};
        ASSERT_EQ(GetDEDOruFeatures(controller, &values), 1);
        EXPECT_EQ(values.entries[0].value >> 6, 0u);  // the parent is on its upstream port 1
        EXPECT_EQ(values.entries[1].value, 1u | 0x08);
        EXPECT_EQ(values.entries[8].value, 0b0001u);
        CloseHandle(controller);
        CloseHandle(inner);
        CloseHandle(f.hub);
    }
}

// The hub is opened before the faults are set, so the search does not use up the single Open
// fault. The faults are written to the world after the computer was created, and its next calls
// already obey them.
TEST_F(LibrariesOnSim, FaultsFailTheNextCallsAndThenClear) {
    SimComputer one(world_.path(), 1);
    ScopedBackends installed(one.backends());
    Found f = FindSwitchHub();
    ASSERT_NE(f.hub, nullptr);
    auto controller = [&] {
        std::int32_t status = 1, type = 0;
        std::uint8_t cb[3] = {};
        char name[256] = {};
        return GetZevirERovStatus(f.hub, &status, &type, cb, name);
    };
    ASSERT_TRUE(world_.Edit([](World& w, std::string& e) {
        return SetFault(w, 0, {FaultKind::Open, FaultChange::Mode::Next, 1, 0}, e) &&
               SetFault(w, 0, {FaultKind::Read, FaultChange::Mode::Next, 1, 0}, e) &&
               SetFault(w, 0, {FaultKind::Write, FaultChange::Mode::Rate, 0, 1.0}, e);
    }));
    EXPECT_EQ(controller(), nullptr);
    Handle h = controller();
    ASSERT_NE(h, nullptr);
    HubFeatures values{};
    // A marker no successful read would leave, so a partly filled record would show.
    values.entries[0].value = 0xABCD;
    // One failing report fails the whole read.
    EXPECT_EQ(GetDEDOruFeatures(h, &values), 0);
    EXPECT_EQ(values.entries[0].value, 0xABCDu);  // a failed read leaves the record alone
    EXPECT_EQ(GetDEDOruFeatures(h, &values), 1);
    // The write fault has rate 1.0 rather than a count, so this write is sure to fail, and the
    // stored device value of port index 0 must stay 0.
    EXPECT_EQ(SetDEDOruFeatures(h, 26, 5), 0);
    EXPECT_EQ(world_.Load().switches[0].ports[0].deviceValue, 0u);
    CloseHandle(h);
    CloseHandle(f.hub);
}

}  // namespace
}  // namespace zp::sim
