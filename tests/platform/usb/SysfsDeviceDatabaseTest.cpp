// SysfsDeviceDatabase: descriptions, HID paths and still-image types by driver key.
#include <gtest/gtest.h>

#include "FakeHardwareDatabase.h"
#include "TempDir.h"
#include "TreeBuilder.h"
#include "platform/usb/linux/SysfsDeviceDatabase.h"
#include "platform/usb/linux/UdevHardwareDatabase.h"

namespace zp::testing {
namespace {

namespace fs = std::filesystem;

// Each device stands for one case. Interface triples are class, subclass and protocol in hex: 03
// is HID, 06 still image, and 06/01/01 is PTP. 1-1 has three HID interfaces of which the first has
// no hidraw node, 1-2 is vendor-specific and so says nothing of being a scanner, 1-4 has no driver
// on the device itself, and 1-6 lacks the product attribute.
const char* kTree = R"(
device usb1 vid=1d6b pid=0002 class=09 maxchild=4
  iface 0 09/00/00 driver=hub
device 1-1 vid=046d pid=c52b strings=1,2,0 product="USB Receiver"
  iface 0 03/00/00 driver=usbhid
  iface 1 03/01/01 driver=usbhid hidraw=5
  iface 2 03/01/02 driver=usbhid hidraw=6
device 1-2 vid=04a9 pid=1909 product="Scanner" 
  iface 0 ff/ff/ff driver=-
device 1-3 vid=04a9 pid=3218 product="PowerShot"
  iface 0 06/01/01 driver=-
device 1-4 vid=1234 pid=0002 driver=- product="Not installed"
  iface 0 06/01/01 driver=-
device 1-5 vid=1234 pid=0003 product="Vendor imaging"
  iface 0 06/02/00 driver=-
device 1-6 vid=1234 pid=0004 omit=product
)";

// SetUp writes the tree to disk before each test; a line BuildUsbTree rejects stops the test with
// its message.
class SysfsDeviceDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = scratch_.path() / "sys";
        std::string error;
        ASSERT_TRUE(BuildUsbTree(kTree, root_, error)) << error;
    }
    // Gives each caller a database with its own fake hardware data. The fake name for 1-1 differs
    // from its product attribute, so a test can tell which source answered. Passing nullopt means
    // there is no device folder to build node paths from.
    usb::SysfsDeviceDatabase Database(std::optional<fs::path> devRoot = fs::path("/dev")) {
        auto hardware = std::make_unique<FakeHardwareDatabase>();
        hardware->Set(0x046d, 0xc52b, "ID_MODEL_FROM_DATABASE", "Unifying Receiver");
        hardware->Set(0x04a9, 0x1909, "libsane_matched", "yes");
        hardware->Set(0x04a9, 0x3218, "ID_GPHOTO2", "1");
        return usb::SysfsDeviceDatabase(root_, std::move(devRoot), std::move(hardware));
    }
    TempDir scratch_;
    fs::path root_;
};

TEST_F(SysfsDeviceDatabaseTest, Descriptions) {
    auto db = Database();
    EXPECT_EQ(db.DeviceDescription("1-1"), "Unifying Receiver");  // the hwdb first
    EXPECT_EQ(db.DeviceDescription("1-2"), "Scanner");            // else the product attribute
    EXPECT_EQ(db.DeviceDescription("1-4"), std::nullopt);         // not installed
    EXPECT_EQ(db.DeviceDescription("1-6"), std::nullopt);         // nothing to show
    // Keys that name no device: wrong case, an absent port, an empty key, and pieces of paths. The
    // last ones could lead to a real folder if they were simply joined to the root, so they must
    // be refused as keys.
    for (const char* key : {"USB1", "1-7", "", "..", "../devices/1-1", "1-1/.."})
        EXPECT_EQ(db.DeviceDescription(key), std::nullopt) << key;
    // Without hardware data, the product attribute that was hidden above comes through.
    usb::SysfsDeviceDatabase withoutHwdb(root_, std::nullopt, nullptr);
    EXPECT_EQ(withoutHwdb.DeviceDescription("1-1"), "USB Receiver");
}

TEST_F(SysfsDeviceDatabaseTest, HidPathIsTheFirstHidInterfaceWithANode) {
    auto db = Database();
    // Interface 0 comes first but has no node, so the answer is interface 1 with hidraw5, not
    // interface 2 with hidraw6.
    EXPECT_EQ(db.HidInterfacePath("1-1", 0x046d, 0xc52b), "/dev/hidraw5");
    EXPECT_EQ(db.ControllerInterfacePath("1-1", 0x046d, 0xc52b), "/dev/hidraw5");
    EXPECT_EQ(db.HidInterfacePath("1-1", 0x046d, 0xc52c), "");  // another device's ids
    EXPECT_EQ(db.HidInterfacePath("1-2", 0x04a9, 0x1909), "");  // no HID interface
    EXPECT_EQ(db.HidInterfacePath("1-9", 0x046d, 0xc52b), "");
    // The HID interface is still there, but without a device folder no path can be given.
    EXPECT_EQ(Database(std::nullopt).HidInterfacePath("1-1", 0x046d, 0xc52b), "");
}

// The results are 1 for a scanner, 2 for a camera and 0 for neither. 1-4 has the same PTP
// interface as 1-3 yet gives 0, because its missing driver is decided first.
TEST_F(SysfsDeviceDatabaseTest, StillImageTypes) {
    auto db = Database();
    EXPECT_EQ(db.StillImageDeviceType("1-2"), 1u);  // marked by the scanner package
    EXPECT_EQ(db.StillImageDeviceType("1-3"), 2u);  // marked by the camera package
    EXPECT_EQ(db.StillImageDeviceType("1-4"), 0u);  // not installed
    EXPECT_EQ(db.StillImageDeviceType("1-5"), 0u);  // still image, but not PTP
    usb::SysfsDeviceDatabase withoutHwdb(root_, std::nullopt, nullptr);
    // The interface triple 06/01/01 is enough here, with no hardware data to mark the device.
    EXPECT_EQ(withoutHwdb.StillImageDeviceType("1-3"), 2u);  // PTP is a camera
}

// Uses the machine's real hardware data, so the expected model depends on whether a compiled
// hwdb.bin is present in one of three usual places. Its absence must give nullopt, not an error.
TEST(UdevHardwareDatabaseTest, AnswersOrStaysSilent) {
    usb::UdevHardwareDatabase hwdb;
    auto model = hwdb.Property(0x1d6b, 0x0002, "ID_MODEL_FROM_DATABASE");
    bool installed = fs::exists("/etc/udev/hwdb.bin") || fs::exists("/usr/lib/udev/hwdb.bin") ||
                     fs::exists("/lib/udev/hwdb.bin");
    if (installed)
        EXPECT_EQ(model, "2.0 root hub");
    else
        EXPECT_EQ(model, std::nullopt);
    // Holds with or without the data: an unknown property has no value even for a known device.
    EXPECT_EQ(hwdb.Property(0x1d6b, 0x0002, "NO_SUCH_PROPERTY"), std::nullopt);
}

}  // namespace
}  // namespace zp::testing
