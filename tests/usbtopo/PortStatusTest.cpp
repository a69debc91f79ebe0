// What GetZevirERovStatus reports for each kind of port, and which handle comes back.
#include <gtest/gtest.h>

#include "PortQuery.h"
#include "UsbTreeFixture.h"
#include "platform/hid/Access.h"

namespace zp::testing {
namespace {

using Bytes3 = std::array<std::uint8_t, 3>;

class PortStatus : public UsbTreeFixture {
protected:
    // The switch hub of switch-on-root-port-3.tree, held for the test.
    void* SwitchHub() {
        if (!switchHub_.hub) switchHub_ = FindSwitch();
        return switchHub_.hub.get();
    }
    void TearDown() override {
        switchHub_ = {};
        UsbTreeFixture::TearDown();
    }
    FoundSwitch switchHub_;
};

TEST_F(PortStatus, EmptyPortWritesOnlyTheStatusAndType) {
    InstallTree("switch-on-root-port-3.tree");
    std::int32_t ports = 0;
    ReturnedHandle root = OpenRootHub(0, ports);
    std::int32_t port = 2, type = 55;
    std::uint8_t classBytes[3] = {0xAA, 0xBB, 0xCC};
    char name[256] = "untouched";
    EXPECT_EQ(GetZevirERovStatus(root.get(), &port, &type, classBytes, name), nullptr);
    EXPECT_EQ(port, PortNoDevice);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(Bytes3(std::to_array(classBytes)), (Bytes3{0xAA, 0xBB, 0xCC}));
    EXPECT_STREQ(name, "untouched");
}

TEST_F(PortStatus, UnusableHubOrPortWritesNothing) {
    InstallTree("switch-on-root-port-3.tree");
    std::int32_t count = 0;
    Handle closed = InitializeAndGetPorts(&count, 0);
    CloseHandle(closed);
    void* notAHub = hid_.Open("/dev/hidraw1");
    for (void* hub : {static_cast<void*>(nullptr), InvalidHandleValue(), closed, notAHub}) {
        std::int32_t port = 3, type = 55;
        std::uint8_t classBytes[3] = {};
        char name[256] = {};
        EXPECT_EQ(GetZevirERovStatus(hub, &port, &type, classBytes, name), nullptr);
        EXPECT_EQ(port, 3);
        EXPECT_EQ(type, 55);
    }
    CloseHandle(notAHub);

    std::int32_t ports = 0;
    ReturnedHandle root = OpenRootHub(0, ports);
    for (std::int32_t port : {0, -1, 5, 1000}) EXPECT_EQ(QueryPort(root.get(), port).status, PortNoDevice) << port;
}

TEST_F(PortStatus, EachPortOfTheSwitchHub) {
    auto hardware = std::make_unique<FakeHardwareDatabase>();
    hardware->Set(0x03f0, 0x2b17, "ID_MODEL_FROM_DATABASE", "LaserJet 1020 (database)");
    InstallTree("switch-on-root-port-3.tree", std::move(hardware));
    void* hub = SwitchHub();
    ASSERT_TRUE(hub);

    struct Case {
        std::int32_t port;
        std::int32_t status;
        bool handle;
        Bytes3 classBytes;
        std::int32_t type;
        const char* name;
    } cases[] = {
        // The controller: unreachable as a device, but with its handle.
        {1, PortHidUnreachable, true, {3, 0, 0}, 0, "Switch Controller"},
        {2, PortDevice, true, {3, 1, 1}, 6, "USB Keyboard"},
        // The printer's product string, not its installed description.
        {3, PortDevice, false, {7, 1, 2}, 0, "LaserJet 1020"},
        // A HID device without a hidraw node.
        {4, PortHidUnreachable, false, {3, 0, 0}, 0, "Gamepad"},
        // Still image, PTP: a camera.
        {5, PortDevice, false, {6, 1, 1}, 2, "PowerShot A520"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        PortAnswer a = QueryPort(hub, c.port);
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(static_cast<bool>(a.handle), c.handle);
        if (a.handle) {
            EXPECT_NE(LookupHandleAs<hid::Device>(a.handle.get()), nullptr);
        }
        EXPECT_EQ(a.classBytes, c.classBytes);
        EXPECT_EQ(a.type, c.type);
        EXPECT_EQ(a.name, c.name);
    }
    // The keyboard was opened through its first HID interface.
    EXPECT_EQ(hid_.opened(), (std::vector<std::string>{"/dev/hidraw0", "/dev/hidraw1"}));
    EXPECT_EQ(DeviceName(hub, 3), "LaserJet 1020 (database)");
}

TEST_F(PortStatus, RootHubPorts) {
    InstallTree("switch-on-root-port-3.tree");
    std::int32_t ports = 0;
    ReturnedHandle root = OpenRootHub(0, ports);
    PortAnswer storage = QueryPort(root.get(), 1);
    EXPECT_EQ(storage.status, PortDevice);
    EXPECT_EQ(storage.classBytes, (Bytes3{8, 6, 0x50}));
    EXPECT_EQ(storage.name, "Flash Drive");
    EXPECT_FALSE(storage.handle);

    PortAnswer hub = QueryPort(root.get(), 3);
    EXPECT_EQ(hub.status, PortSwitchHub);
    EXPECT_TRUE(hub.handle);
    EXPECT_EQ(hub.classBytes, (Bytes3{9, 0, 0}));

    // No driver anywhere: no name, but still identified by its class bytes.
    PortAnswer notInstalled = QueryPort(root.get(), 4);
    EXPECT_EQ(notInstalled.status, PortDevice);
    EXPECT_EQ(notInstalled.classBytes, (Bytes3{0xff, 0xff, 0}));
    EXPECT_EQ(notInstalled.name, "");
    EXPECT_EQ(DeviceName(root.get(), 4), std::nullopt);
    EXPECT_EQ(DeviceName(root.get(), 2), std::nullopt);

    // A printer without iProduct: no string is asked for, the description stays.
    ReturnedHandle usb2 = OpenRootHub(1, ports);
    PortAnswer printer = QueryPort(usb2.get(), 1);
    EXPECT_EQ(printer.status, PortDevice);
    EXPECT_EQ(printer.classBytes, (Bytes3{7, 1, 2}));
    EXPECT_EQ(printer.name, "LaserJet P1006");
}

TEST_F(PortStatus, ScannerMarkedInTheHardwareDatabase) {
    auto hardware = std::make_unique<FakeHardwareDatabase>();
    hardware->Set(0x04a9, 0x3218, "libsane_matched", "yes");
    InstallTree("switch-on-root-port-3.tree", std::move(hardware));
    PortAnswer a = QueryPort(SwitchHub(), 5);
    EXPECT_EQ(a.status, PortDevice);
    EXPECT_EQ(a.type, 1);
}

TEST_F(PortStatus, CompositeDeviceReportsFirstOrLastInterface) {
    InstallTree("composite.tree");
    std::int32_t ports = 0;
    ReturnedHandle root = OpenRootHub(0, ports);
    struct Case {
        std::int32_t port;
        Bytes3 classBytes;
    } cases[] = {
        {1, {1, 1, 0}},     // with string indexes: the first interface
        {2, {0x0e, 1, 0}},  // without: the last
        {3, {1, 1, 0}},     // without, stopped by an interface with a string index
        {4, {0, 0, 0}},     // without, stopped at once by the configuration's string
    };
    for (const Case& c : cases) {
        PortAnswer a = QueryPort(root.get(), c.port);
        EXPECT_EQ(a.status, PortDevice) << c.port;
        EXPECT_EQ(a.classBytes, c.classBytes) << c.port;
    }
}

}  // namespace
}  // namespace zp::testing
