// The trees a real kernel produced under QEMU, read through the sysfs backend by a
// copy of the library built with QEMU's hub (0409:55aa) as the switch hub.
#include <gtest/gtest.h>

#include <filesystem>

#include "KernelTree.h"
#include "PortQuery.h"
#include "UsbTreeFixture.h"

#ifdef ZELLPORT_HAVE_MODEL
#include "model/Classification.h"
#else
// Without the model only the library's answers are checked; these name the kinds.
enum { KindAudio = 1, KindMouse, KindKeyboard, KindStorage = 6, KindCamera = 8, KindGeneric = 11 };
#endif

namespace zp::testing {
namespace {

using Bytes3 = std::array<std::uint8_t, 3>;

class KernelTree : public UsbTreeFixture {
protected:
    void InstallScenario(const char* name) {
        std::filesystem::path scenario = std::filesystem::path(ZELLPORT_SHARED_FIXTURES) / "sysfs" / name;
        if (!std::filesystem::exists(scenario / "links.txt"))
            GTEST_SKIP() << "shared fixture " << scenario << " is not there";
        std::string error;
        std::filesystem::path root = MaterializeKernelTree(scenario, scratch_.path(), error);
        ASSERT_FALSE(root.empty()) << error;
        Install(root);
    }
};

struct Expected {
    std::int32_t port;
    std::int32_t status;
    bool handle;
    Bytes3 classBytes;
    std::int32_t type;
    const char* name;
    int kind;  // DeviceKind
};

void ExpectPorts(void* hub, std::initializer_list<Expected> expected) {
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.port);
        PortAnswer a = QueryPort(hub, e.port);
        EXPECT_EQ(a.status, e.status);
        EXPECT_EQ(static_cast<bool>(a.handle), e.handle);
        EXPECT_EQ(a.classBytes, e.classBytes);
        EXPECT_EQ(a.type, e.type);
        EXPECT_EQ(a.name, e.name);
#ifdef ZELLPORT_HAVE_MODEL
        if (e.status == PortDevice) {
            FixedString<21> key;
            EXPECT_EQ(ClassifyDevice(a.classBytes, a.type, a.name, key), e.kind) << key.view();
        }
#endif
    }
}

TEST_F(KernelTree, XhciHubChain) {
    // A skip inside the helper only leaves the helper.
    ASSERT_NO_FATAL_FAILURE(InstallScenario("xhci-hub-chain"));
    if (IsSkipped()) return;
    FoundSwitch s = FindSwitch();
    ASSERT_TRUE(s.hub);
    EXPECT_EQ(s.controller, 0);  // usb1
    EXPECT_EQ(s.rootPort, 1);    // hub A, 1-1

    ExpectPorts(s.hub.get(), {
        // Hub B below hub A: a switch hub on a switch hub's port, as in a cascade.
        {1, PortSwitchHub, true, {9, 0, 0}, 0, "QEMU USB Hub", 0},
        {2, PortDevice, false, {1, 1, 4}, 0, "QEMU USB Audio", KindAudio},
        // Configuration index 0 of the network device is its RNDIS one (02/02/ff), which
        // the classification takes as a generic communications device.
        {3, PortDevice, false, {2, 2, 0xff}, 0, "RNDIS/QEMU USB Network Device", KindGeneric},
        {4, PortNoDevice, false, {0, 0, 0}, 0, "", 0},
        {5, PortDevice, true, {3, 0, 0}, 2, "QEMU USB Tablet", KindMouse},
        {6, PortNoDevice, false, {0, 0, 0}, 0, "", 0},
        {8, PortNoDevice, false, {0, 0, 0}, 0, "", 0},
        {9, PortNoDevice, false, {0, 0, 0}, 0, "", 0},  // beyond maxchild
    });

    PortAnswer inner = QueryPort(s.hub.get(), 1);
    ASSERT_TRUE(inner.handle);
    ExpectPorts(inner.handle.get(), {
        {1, PortDevice, true, {3, 1, 1}, 6, "QEMU USB Keyboard", KindKeyboard},
        {2, PortDevice, true, {3, 1, 2}, 2, "QEMU USB Mouse", KindMouse},
        {3, PortNoDevice, false, {0, 0, 0}, 0, "", 0},
        {4, PortDevice, false, {0xff, 0xff, 0xff}, 0, "QEMU USB SERIAL", KindGeneric},
    });

    // The rest of the tree, from the root hubs.
    std::int32_t ports = 0;
    ReturnedHandle usb1 = OpenRootHub(0, ports);
    EXPECT_EQ(ports, 4);
    // MTP: still image with the PTP protocol; its interface has no driver, its device has.
    ExpectPorts(usb1.get(), {{3, PortDevice, false, {6, 1, 1}, 2, "QEMU filesharing", KindCamera}});
    ReturnedHandle usb2 = OpenRootHub(1, ports);
    EXPECT_EQ(ports, 4);
    ExpectPorts(usb2.get(), {
        {1, PortNoDevice, false, {0, 0, 0}, 0, "", 0},
        {2, PortDevice, false, {8, 6, 0x50}, 0, "QEMU USB HARDDRIVE", KindStorage},
    });
    EXPECT_FALSE(OpenRootHub(2, ports));
}

TEST_F(KernelTree, EhciUhciOhciRootPortsWithoutASwitch) {
    ASSERT_NO_FATAL_FAILURE(InstallScenario("ehci-uhci-ohci-root"));
    if (IsSkipped()) return;
    EXPECT_FALSE(FindSwitch().hub);

    std::int32_t ports = 0;
    ReturnedHandle ehci = OpenRootHub(0, ports);
    EXPECT_EQ(ports, 6);
    ExpectPorts(ehci.get(), {
        {1, PortDevice, false, {8, 6, 0x50}, 0, "QEMU USB HARDDRIVE", KindStorage},
        {2, PortDevice, true, {3, 1, 1}, 6, "QEMU USB Keyboard", KindKeyboard},
        {3, PortNoDevice, false, {0, 0, 0}, 0, "", 0},
        {4, PortDevice, true, {3, 0, 0}, 2, "QEMU USB Tablet", KindMouse},
    });
    ReturnedHandle ohci = OpenRootHub(1, ports);
    EXPECT_EQ(ports, 3);
    ExpectPorts(ohci.get(), {
        {1, PortDevice, false, {0xff, 0xff, 0xff}, 0, "QEMU USB SERIAL", KindGeneric},
        {3, PortDevice, false, {1, 1, 4}, 0, "QEMU USB Audio", KindAudio},
    });
    ReturnedHandle uhci = OpenRootHub(2, ports);
    EXPECT_EQ(ports, 2);
    ExpectPorts(uhci.get(), {
        {1, PortDevice, true, {3, 1, 2}, 2, "QEMU USB Mouse", KindMouse},
        // The smart-card reader has no interface driver, but its device has one.
        {2, PortDevice, false, {0x0b, 0, 0}, 0, "QEMU USB CCID", KindGeneric},
    });
}

}  // namespace
}  // namespace zp::testing
