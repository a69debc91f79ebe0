// zellportctl status on the Linux backends: sysfs trees a real kernel showed (no
// switch there), and a generated tree with the switch whose controller node answers
// like the switch's firmware.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include <nlohmann/json.hpp>

#include "FirmwareHidDevice.h"
#include "KernelTree.h"
#include "SwitchTreeLines.h"
#include "TempDir.h"
#include "TreeBuilder.h"
#include "cli/CtlCommand.h"
#include "platform/Backends.h"
#include "platform/Handle.h"
#include "platform/hid/Access.h"
#include "platform/usb/linux/SysfsDeviceDatabase.h"
#include "platform/usb/linux/SysfsHost.h"
#include "sim/Firmware.h"
#include "sim/ReportDescriptors.h"
#include "sim/WorldEdits.h"

namespace zp::cli {
namespace {

// Runs zellportctl status on the Linux sysfs backends instead of the simulated ones, over device
// trees built in a temporary folder. Each test lays out a tree, points a host and a device
// database at it, installs them with ScopedBackends and runs the command through Status. Where the
// switch must answer, FirmwareAccess stands in for the controller's device node and replies from a
// simulated world. The tree and that world are built separately, so a test has to keep them in
// agreement.
int Status(std::ostringstream& out, std::ostringstream& err) {
    return RunCtlCommandLine({"status", "--json"}, out, err);
}

TEST(StatusOnLinuxBackends, RealKernelTreesWithoutTheSwitchExitWithNoSwitch) {
    for (const char* name : {"xhci-hub-chain", "ehci-uhci-ohci-root"}) {
        SCOPED_TRACE(name);
        std::filesystem::path scenario = std::filesystem::path(ZELLPORT_SHARED_FIXTURES) / "sysfs" / name;
        // The skip returns from the whole test, so if the first fixture is absent the second is
        // not tried either.
        if (!std::filesystem::exists(scenario / "links.txt"))
            GTEST_SKIP() << "shared fixture " << scenario << " is not there";
        zp::testing::TempDir scratch;
        std::string error;
        std::filesystem::path root = zp::testing::MaterializeKernelTree(scenario, scratch.path(), error);
        // An empty path is how a tree that could not be built is reported; the reason is in error.
        ASSERT_FALSE(root.empty()) << error;
        usb::SysfsHost host(root);
        usb::SysfsDeviceDatabase database(root, std::nullopt, nullptr);
        // The HID access can be null because these trees hold no switch, so there is no controller
        // to open.
        ScopedBackends installed(Backends{&host, &database, nullptr, nullptr});
        std::ostringstream out, err;
        EXPECT_EQ(Status(out, err), kCtlNoSwitch);
        EXPECT_NE(err.str().find("no switch found"), std::string::npos);
        EXPECT_EQ(OpenHandleCount(), 0u);
    }
}

// Opens one node only, as a given reader of the simulated switch. The world is held by reference,
// so it must outlive this object and the handles it gave out, and later changes to it show in
// later answers.
class FirmwareAccess : public hid::Access {
public:
    FirmwareAccess(std::string node, sim::World& world, int reader) : node_(std::move(node)), world_(world), reader_(reader) {}
    Handle Open(std::string_view path) override {
        // Any other path gives a null handle, so the command gets an answer only if the database
        // worked out the right node for the controller.
        if (path != node_) return nullptr;
        // Each open makes a new device, and the handle registry takes ownership of it.
        return RegisterHandle(std::make_unique<zp::testing::FirmwareHidDevice>(world_, reader_));
    }

private:
    std::string node_;
    sim::World& world_;
    int reader_;
};

TEST(StatusOnLinuxBackends, SwitchInASysfsTreeIsReportedLikeOnTheSimulator) {
    zp::testing::TempDir scratch;
    std::filesystem::path root = scratch.path() / "sys";
    std::filesystem::path dev = scratch.path() / "dev";
    std::filesystem::create_directories(dev);
    std::string error;
    // The switch hub is 1-2, on root port 2 of the only bus. Its port 1 holds the controller, so
    // the switch's port N is hub port N+1, and the drive at 1-2.3 is on the switch's port 2.
    ASSERT_TRUE(zp::testing::BuildUsbTree(
        "device usb1 vid=1d6b pid=0002 class=09 maxchild=4 strings=3,2,1 product=\"xHCI Host Controller\"\n"
        "  iface 0 09/00/00 driver=hub\n" +
            zp::testing::SwitchHubAndControllerLines(
                "1-2", {ZELLPORT_SWITCH_VID, ZELLPORT_SWITCH_HUB_PID, ZELLPORT_SWITCH_CONTROLLER_PID}, 0,
                sim::ControllerReportDescriptor()) +
        "device 1-2.3 vid=1209 pid=7301 strings=1,2,3 product=\"Pocket Drive\"\n"
        "  iface 0 08/06/50 driver=usb-storage\n",
        root, error))
        << error;

    // This computer is PC 2: the storage device on port 2 is switched to it.
    sim::World world = sim::NewWorld(4);
    // The world has to say the same as the tree: the drive on port 2 is switched to PC 2, so it is
    // listed above, while the mouse stays with PC 1 and is left out.
    ASSERT_TRUE(sim::PlugDevice(world, "2", "storage", error));
    ASSERT_TRUE(sim::SwitchPortTo(world, "2", 2, error));
    ASSERT_TRUE(sim::PlugDevice(world, "4", "mouse", error));  // switched to PC 1: not in this tree

    usb::SysfsHost host(root);
    usb::SysfsDeviceDatabase database(root, dev, nullptr);
    // Readers count from 0, so reader 1 is PC 2. The report's computer number 2 comes from this
    // answer, since the tree says nothing about which PC it belongs to.
    FirmwareAccess access((dev / "hidraw0").string(), world, 1);
    ScopedBackends installed(Backends{&host, &database, &access, nullptr});
    std::ostringstream out, err;
    ASSERT_EQ(Status(out, err), kCtlDone) << err.str();
    EXPECT_EQ(OpenHandleCount(), 0u);

    nlohmann::json s = nlohmann::json::parse(out.str());
    EXPECT_EQ(s["computer"], 2);
    EXPECT_EQ(s["switch"]["controller"], 0);
    EXPECT_EQ(s["switch"]["rootPort"], 2);
    const nlohmann::json& storage = s["ports"][1];
    EXPECT_EQ(storage["switchedHere"], true);
    EXPECT_EQ(storage["seen"]["status"], "PortDevice");
    // These come from the drive's interface line in the tree, 08/06/50 in hexadecimal, and not
    // from the simulated world.
    EXPECT_EQ(storage["seen"]["classBytes"], nlohmann::json({8, 6, 0x50}));
    EXPECT_EQ(storage["seen"]["kind"], 6);
    const nlohmann::json& mouse = s["ports"][3];
    EXPECT_EQ(mouse["attached"], true);
    EXPECT_EQ(mouse["switchedTo"], 1);
    // The firmware reports the mouse as attached although the tree has no device at 1-2.5, so the
    // two sources differ here as they would on a real computer.
    EXPECT_EQ(mouse["seen"]["statusCode"], 0);
}

// What sits where the controller belongs is named by its own ids, so that a user can
// tell a wrong switch identity from a missing driver.
TEST(StatusOnLinuxBackends, SomethingElseOnPortOneIsNamedByItsIds) {
    char ids[64];
    // The ids are taken from the build's own constants, so the tree and the expected message
    // follow a build with other ids.
    std::snprintf(ids, sizeof ids, "vid=%04x pid=%04x", ZELLPORT_SWITCH_VID, ZELLPORT_SWITCH_HUB_PID);
    // Five hub ports: the controller on the first and the switch's four device ports after it.
    const std::string switchHub = std::string("device 1-2 ") + ids + " class=09 maxchild=5 strings=1,2,0\n"
                                  "  iface 0 09/00/00 driver=hub\n";
    char expected[64];
    std::snprintf(expected, sizeof expected, "(%04x:%04x)", ZELLPORT_SWITCH_VID, ZELLPORT_SWITCH_CONTROLLER_PID);
    struct Case {
        const char* portOne;  // the device lines for 1-2.1
        const char* says;
    };
    // In turn a plain device, a hub, and nothing at all on the port where the controller belongs;
    // the hub must be called a hub and not a device.
    const Case cases[] = {
        {"device 1-2.1 vid=046d pid=c31c strings=1,2,0 product=\"Keyboard\"\n"
         "  iface 0 03/01/01 driver=usbhid hidraw=0 rdesc=05010906a101c0\n",
         "port 1 of the switch hub holds a device 046d:c31c, not the switch controller "},
        {"device 1-2.1 vid=05e3 pid=0608 class=09 maxchild=4 strings=0,1,0\n"
         "  iface 0 09/00/00 driver=hub\n",
         "port 1 of the switch hub holds a hub 05e3:0608, not the switch controller "},
        {"", "nothing is connected to port 1 of the switch hub, where the switch controller "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        zp::testing::TempDir scratch;
        std::filesystem::path root = scratch.path() / "sys", dev = scratch.path() / "dev";
        std::filesystem::create_directories(dev);
        std::string error;
        ASSERT_TRUE(zp::testing::BuildUsbTree(
            "device usb1 vid=1d6b pid=0002 class=09 maxchild=4 strings=3,2,1\n"
            "  iface 0 09/00/00 driver=hub\n" + switchHub + c.portOne,
            root, error))
            << error;
        usb::SysfsHost host(root);
        usb::SysfsDeviceDatabase database(root, dev, nullptr);
        // Without any HID access installed, the message can rest only on what the tree shows.
        ScopedBackends installed(Backends{&host, &database, nullptr, nullptr});
        std::ostringstream out, err;
        EXPECT_EQ(Status(out, err), kCtlNoController);
        // The whole output is compared, so a second line would fail too. Only the empty port's
        // sentence goes on after the ids, with the word belongs.
        EXPECT_EQ(err.str(), "zellportctl: " + std::string(c.says) + expected + (*c.portOne ? "\n" : " belongs\n"));
        EXPECT_EQ(OpenHandleCount(), 0u);
    }
}

}  // namespace
}  // namespace zp::cli
