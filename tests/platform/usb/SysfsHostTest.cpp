// SysfsHost and SysfsHub on small generated trees and one real kernel tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "KernelTree.h"
#include "TempDir.h"
#include "TreeBuilder.h"
#include "platform/usb/linux/SysfsHost.h"

namespace zp::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes small sysfs-like trees from text descriptions and checks what SysfsHost and the hubs it
// opens report about them: controllers, port counts, connections, names and descriptors. A test
// describes its devices, Build turns the text into a directory under the scratch folder, a host is
// constructed on that root, and hubs are then asked through handles. SetUp and TearDown bracket
// each test with the open-handle count, so a test has to close what it opens before its body ends;
// HubHandle does that for hubs, while controller handles are closed by hand.
class SysfsHostTest : public ::testing::Test {
protected:
    // The count is compared with its value at the start of the same test instead of with zero, so
    // a handle leaked by one test does not fail the ones after it.
    void SetUp() override { handlesAtStart_ = OpenHandleCount(); }
    void TearDown() override { EXPECT_EQ(OpenHandleCount(), handlesAtStart_); }

    // Each call gets a directory of its own (tree0, tree1, ...), so one test can build several
    // trees without one mixing into another. A build error is recorded with EXPECT, which does not
    // stop the test: the path is returned either way.
    std::filesystem::path Build(const std::string& description) {
        std::filesystem::path root = scratch_.path() / ("tree" + std::to_string(trees_++));
        std::string error;
        EXPECT_TRUE(BuildUsbTree(description, root, error)) << error;
        return root;
    }

    // Owns one hub handle and closes it at the end of the scope, which comes before TearDown
    // counts. A copy would close the same handle a second time, so keep it a local. The arrow
    // looks the handle up on each use and does not test for null; assert the handle itself first
    // where the open may fail.
    struct HubHandle {
        Handle h;
        ~HubHandle() { CloseHandle(h); }
        usb::Hub* operator->() const { return LookupHandleAs<usb::Hub>(h); }
        explicit operator bool() const { return LookupHandleAs<usb::Hub>(h) != nullptr; }
    };

    TempDir scratch_;
    int trees_ = 0;
    std::size_t handlesAtStart_ = 0;
};

// Root hub of bus 1 with ports 1 to 4 and the hub driver bound to its interface. Tests append
// their own devices to this text, named after the port they sit on, such as 1-3 for port 3.
const char* kRootHub = "device usb1 vid=1d6b pid=0002 class=09 maxchild=4\n  iface 0 09/00/00 driver=hub\n";

TEST_F(SysfsHostTest, ControllersAreTheRootHubsInBusOrder) {
    // Sorted as text, usb10 would come before usb2; the expected order is by number. usbx has no
    // bus number and 2-1 is a device below a root hub, so neither may appear.
    usb::SysfsHost host(Build("device usb10 class=09 maxchild=1\n"
                              "device usb2 class=09 maxchild=1\n"
                              "device usb3 class=09 maxchild=1\n"
                              "device usbx class=09 maxchild=1\n"
                              "device 2-1 vid=1234 pid=0001\n"));
    std::vector<std::string> names;
    // Three controllers are expected and five indexes tried, so a surplus one would show up in the
    // list. The first null handle ends the walk.
    for (int c = 0; c < 5; ++c) {
        Handle h = host.OpenHostController(c);
        if (!h) break;
        auto* controller = LookupHandleAs<usb::HostController>(h);
        ASSERT_TRUE(controller);
        // A missing name becomes "?", which fails the comparison below with a readable list
        // instead of throwing.
        names.push_back(controller->RootHubName().value_or("?"));
        CloseHandle(h);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"usb2", "usb3", "usb10"}));
    EXPECT_EQ(host.OpenHostController(-1), nullptr);
}

TEST_F(SysfsHostTest, HubNamesNeverLeaveTheDeviceList) {
    std::filesystem::path root = Build(kRootHub);
    // This directory really exists beside the device list, so "../outside" cannot be refused
    // merely because the path leads nowhere.
    std::filesystem::create_directories(root / "bus" / "usb" / "outside");
    usb::SysfsHost host(root);
    // The names cover the list itself (empty and "."), ways out of it, a detour that ends back in
    // it ("usb1/.."), an absolute path, which would replace the root if joined with
    // std::filesystem, and a plain name with no device.
    for (const char* name : {"", ".", "..", "../outside", "usb1/..", "/usb1", "nothing"})
        EXPECT_EQ(host.OpenHub(name), nullptr) << name;
    // The same host still opens a proper name, so the refusals above do not come from a host that
    // opens nothing.
    HubHandle hub{host.OpenHub("usb1")};
    EXPECT_TRUE(hub);
}

TEST_F(SysfsHostTest, PortCountIsTheHubsMaxchild) {
    struct Case {
        const char* line;
        // Empty means the hub gives no answer, which differs from 0, a hub that says it has no
        // ports.
        std::optional<std::uint8_t> ports;
    } cases[] = {
        {"class=09 maxchild=4", 4},     {"class=09 maxchild=0", 0},      {"class=09 maxchild=255", 255},
        {"class=09 maxchild=256", {}},  {"class=09 maxchild=-1", {}},    {"class=09 maxchild=4x", {}},
        {"class=09 maxchild=\"\"", {}}, {"class=09 omit=maxchild", {}},  {"class=00 maxchild=4", {}},
        {"class=09 maxchild=4 omit=descriptors", {}},
    };
    // maxchild has to be a whole decimal number that fits one byte: 255 is taken, while 256, -1,
    // 4x, an empty file and a missing one give no count. A valid 4 is not enough either when the
    // class is not 09 or the descriptors file is absent.
    for (const Case& c : cases) {
        usb::SysfsHost host(Build(std::string("device usb1 ") + c.line + "\n"));
        HubHandle hub{host.OpenHub("usb1")};
        // Opening succeeds even in the cases without a port count; only the later question about
        // ports goes unanswered.
        ASSERT_TRUE(hub) << c.line;
        EXPECT_EQ(hub->NumberOfPorts(), c.ports) << c.line;
    }
}

TEST_F(SysfsHostTest, ConnectionInformationAndNames) {
    // Ports 1 and 2 hold hubs, the second with no driver on its interface; port 3 holds a keyboard
    // whose driver is bound to the interface and not to the device; port 4 is empty. 1-1.2 sits on
    // port 2 of the hub 1-1 and has no driver at either level.
    usb::SysfsHost host(Build(std::string(kRootHub) +
                              "device 1-1 vid=05e3 pid=0608 class=09 maxchild=4\n  iface 0 09/00/00 driver=hub\n"
                              "device 1-2 vid=05e3 pid=0608 class=09 maxchild=4\n  iface 0 09/00/00 driver=-\n"
                              "device 1-3 vid=046d pid=c31c strings=1,2,0 driver=-\n  iface 0 03/01/01 driver=usbhid\n"
                              "device 1-1.2 vid=0781 pid=5567 driver=-\n  iface 0 08/06/50 driver=-\n"));
    HubHandle root{host.OpenHub("usb1")};
    ASSERT_TRUE(root);
    // Ports are numbered from 1, so 0 is as invalid as a port beyond the last.
    EXPECT_EQ(root->GetConnectionInformation(0), std::nullopt);
    EXPECT_EQ(root->GetConnectionInformation(5), std::nullopt);  // beyond maxchild

    // An empty port within range still gets an answer, with status 0; only a port the hub does not
    // have gives none.
    auto empty = root->GetConnectionInformation(4);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->connectionStatus, 0u);

    auto keyboard = root->GetConnectionInformation(3);
    ASSERT_TRUE(keyboard);
    EXPECT_EQ(keyboard->connectionIndex, 3u);
    EXPECT_EQ(keyboard->connectionStatus, 1u);
    EXPECT_FALSE(keyboard->deviceIsHub);
    EXPECT_EQ(keyboard->deviceDescriptor.idVendor, 0x046d);
    EXPECT_EQ(keyboard->deviceDescriptor.idProduct, 0xc31c);
    // The three numbers after strings= are the manufacturer, product and serial indexes, so 1,2,0
    // puts 2 here.
    EXPECT_EQ(keyboard->deviceDescriptor.iProduct, 2);
    EXPECT_TRUE(root->GetConnectionInformation(1)->deviceIsHub);

    // The connection name is the one OpenHub takes, which is how a caller walks down the tree; the
    // hub 1-1 is opened by it below.
    EXPECT_EQ(root->ConnectionName(1), "1-1");
    EXPECT_EQ(root->ConnectionName(2), std::nullopt);  // no hub driver on the hub
    EXPECT_EQ(root->ConnectionName(3), std::nullopt);  // not a hub
    EXPECT_EQ(root->ConnectionName(4), std::nullopt);

    EXPECT_EQ(root->DriverKeyName(3), "1-3");  // bound through its interface only
    EXPECT_EQ(root->DriverKeyName(4), std::nullopt);
    // Port numbers are relative to the hub asked: port 2 here is the device 1-1.2, not 1-2.
    HubHandle below{host.OpenHub("1-1")};
    EXPECT_EQ(below->DriverKeyName(2), std::nullopt);  // nothing bound anywhere
}

TEST_F(SysfsHostTest, ConfigurationsInsideTheDescriptorsFile) {
    // The only configuration claims 200 bytes; 18 are there.
    usb::SysfsHost host(Build(std::string(kRootHub) +
                              "device 1-1 vid=1234 pid=0001 descriptors=120100020000004034120100000100000001"
                              "0902c8000101008032" "090400000008065000\n"));
    HubHandle root{host.OpenHub("usb1")};
    // Larger than both the 200 bytes claimed and the 18 present, so the buffer is not what limits
    // the answer.
    Bytes data(255);
    // The high byte of the value is the descriptor type and the low byte the index, so 0x0200 asks
    // for configuration 0. Its 9-byte header and one 9-byte interface make the 18 bytes that
    // exist.
    EXPECT_EQ(root->DescriptorRequest(1, 0x0200, 0, data), 18u);
    // The total length field still reads 0x00c8, the claimed 200: the answer is cut short but its
    // bytes are not rewritten.
    EXPECT_EQ(Bytes(data.begin(), data.begin() + 4), (Bytes{9, 2, 0xc8, 0}));
    // A caller that first reads only the 9-byte header gets exactly that, because the buffer size
    // is a limit too.
    Bytes bare(9);
    EXPECT_EQ(root->DescriptorRequest(1, 0x0200, 0, bare), 9u);
    EXPECT_EQ(root->DescriptorRequest(1, 0x0201, 0, data), std::nullopt);  // nothing trustworthy after it
    EXPECT_EQ(root->DescriptorRequest(1, 0x0100, 0, data), 18u);           // the device descriptor
    EXPECT_EQ(root->DescriptorRequest(1, 0x2200, 0, data), std::nullopt);  // not kept in sysfs
    EXPECT_EQ(root->DescriptorRequest(2, 0x0200, 0, data), std::nullopt);  // no device
}

TEST_F(SysfsHostTest, SecondConfigurationOfARealDevice) {
    std::filesystem::path scenario = std::filesystem::path(ZELLPORT_SHARED_FIXTURES) / "sysfs" / "xhci-hub-chain";
    // Without the shared fixture the test is skipped, not failed.
    if (!std::filesystem::exists(scenario / "links.txt")) GTEST_SKIP() << scenario << " is not there";
    std::string error;
    std::filesystem::path root = MaterializeKernelTree(scenario, scratch_.path(), error);
    ASSERT_FALSE(root.empty()) << error;
    usb::SysfsHost host(root);
    HubHandle hubA{host.OpenHub("1-1")};
    ASSERT_TRUE(hubA);
    Bytes data(255);
    // The network device keeps RNDIS (value 2) at index 0 and CDC Ethernet (value 1) at 1.
    ASSERT_EQ(hubA->DescriptorRequest(3, 0x0200, 0, data), 0x43u);
    // Byte 5 of a configuration descriptor is its configuration value. Finding 2 at index 0 shows
    // that the index counts positions in the file and is not matched against this value.
    EXPECT_EQ(data[5], 2);
    ASSERT_EQ(hubA->DescriptorRequest(3, 0x0201, 0, data), 0x50u);
    EXPECT_EQ(data[5], 1);
    // The file holds two configurations, so index 2 is past the end.
    EXPECT_EQ(hubA->DescriptorRequest(3, 0x0202, 0, data), std::nullopt);
}

// Strings from the attributes, as a device without a usable usbfs node answers.
TEST_F(SysfsHostTest, StringDescriptorsFromAttributes) {
    // Longer than one string descriptor can hold, to force the cut checked further down.
    std::string longName(200, 'x');
    // One case per port: three ordinary strings, a product name that is too long, one with a byte
    // that is not UTF-8, and one whose index is set although its attribute is missing.
    usb::SysfsHost host(Build(std::string(kRootHub) +
                              "device 1-1 vid=1234 pid=0001 strings=1,2,3 manufacturer=\"Acme\" product=\"Caf\xc3\xa9\" "
                              "serial=\"S1\"\n"
                              "device 1-2 vid=1234 pid=0001 strings=0,2,0 product=\"" + longName + "\"\n"
                              "device 1-3 vid=1234 pid=0001 strings=0,2,0 product=\"a\xff" "b\"\n"
                              "device 1-4 vid=1234 pid=0001 strings=0,2,0 omit=product\n"));
    HubHandle root{host.OpenHub("usb1")};
    // Sends a string request (type 3 in the high byte) with a buffer of the given length, then
    // trims the buffer to the returned count, so that comparing the result checks length and
    // content together.
    auto ask = [&](std::uint32_t port, std::uint8_t index, std::uint16_t language,
                   std::size_t length = 255) -> std::optional<Bytes> {
        Bytes data(length);
        auto n = root->DescriptorRequest(port, static_cast<std::uint16_t>(0x0300 | index), language, data);
        if (!n) return std::nullopt;
        data.resize(*n);
        return data;
    };
    // Index 0 is the list of languages: 4 bytes in all, type 3, then 0x0409 with its low byte
    // first.
    EXPECT_EQ(ask(1, 0, 0), (Bytes{4, 3, 0x09, 0x04}));
    // The length counts UTF-16 units and not UTF-8 bytes: the last letter takes two bytes in the
    // attribute but one unit here, so four units give 2 + 4 * 2 = 10.
    EXPECT_EQ(ask(1, 2, 0x0409), (Bytes{10, 3, 'C', 0, 'a', 0, 'f', 0, 0xE9, 0}));
    EXPECT_EQ(ask(1, 1, 0x0409), (Bytes{10, 3, 'A', 0, 'c', 0, 'm', 0, 'e', 0}));
    EXPECT_EQ(ask(1, 3, 0x0409), (Bytes{6, 3, 'S', 0, '1', 0}));
    EXPECT_EQ(ask(1, 2, 0x0407), std::nullopt);  // the kernel kept US English only
    EXPECT_EQ(ask(1, 4, 0x0409), std::nullopt);  // no such string
    EXPECT_EQ(ask(1, 2, 0x0409, 4), (Bytes{10, 3, 'C', 0}));  // cut to wLength, bLength kept

    // The 200 characters are cut to 126, since 2 + 126 * 2 = 254, while 127 would need 256 and
    // overflow the length byte.
    auto longest = ask(2, 2, 0x0409);
    ASSERT_TRUE(longest);
    EXPECT_EQ((*longest)[0], 254);  // 126 units: the most an even one-byte length holds
    EXPECT_EQ(longest->size(), 254u);
    // The invalid byte becomes U+FFFD, stored as FD FF, and its neighbours survive: 2 + 3 * 2 = 8
    // bytes.
    EXPECT_EQ(ask(3, 2, 0x0409), (Bytes{8, 3, 'a', 0, 0xFD, 0xFF, 'b', 0}));
    EXPECT_EQ(ask(4, 2, 0x0409), std::nullopt);
}

// A node under the device root is used only when it is that device's character device;
// one that is not usbfs leaves the strings to the attributes as well.
TEST_F(SysfsHostTest, DeviceNodeMustBeThisDevice) {
    std::filesystem::path root = Build(std::string(kRootHub) +
                                       "device 1-1 vid=1234 pid=0001 strings=0,2,0 product=\"Widget\"\n");
    // Ends the text with a newline, as sysfs attributes do, and replaces the old content, which
    // lets the loop below change the device numbers. The temporary stream is closed by the end of
    // the statement, so the host sees the finished file.
    auto write = [&](const char* attribute, const char* text) {
        std::ofstream(root / "bus/usb/devices/1-1" / attribute) << text << "\n";
    };
    // Bus 1 and device 2 lead to the node bus/usb/001/002, each number padded to three digits.
    write("busnum", "1");
    write("devnum", "2");
    std::filesystem::path devRoot = scratch_.path() / "dev";
    std::filesystem::create_directories(devRoot / "bus/usb/001");
    // A link to /dev/null gives a real character device without the privileges that making a node
    // would need.
    std::filesystem::create_symlink("/dev/null", devRoot / "bus/usb/001/002");
    const Bytes widget = {14, 3, 'W', 0, 'i', 0, 'd', 0, 'g', 0, 'e', 0, 't', 0};

    // With 189:1 the attribute disagrees with the node, which is 1:3. With 1:3 the numbers agree,
    // but the node does not answer as usbfs. Both rounds must end at the product attribute.
    for (const char* numbers : {"189:1", "1:3"}) {  // another device's numbers; /dev/null's own
        SCOPED_TRACE(numbers);
        write("dev", numbers);
        usb::SysfsHost host(root, devRoot);
        HubHandle hub{host.OpenHub("usb1")};
        Bytes data(255);
        auto n = hub->DescriptorRequest(1, 0x0302, 0x0409, data);
        ASSERT_TRUE(n);
        data.resize(*n);
        EXPECT_EQ(data, widget);
    }
}

TEST_F(SysfsHostTest, DefaultRootComesFromTheEnvironment) {
    std::filesystem::path root = Build(kRootHub);
    ::setenv("ZELLPORT_SYSFS_ROOT", root.c_str(), 1);
    // The variable is set only while this constructor runs. The host works after it is removed, so
    // the root has to be taken at construction, and later tests do not inherit it.
    usb::SysfsHost host;
    ::unsetenv("ZELLPORT_SYSFS_ROOT");
    Handle controller = host.OpenHostController(0);
    ASSERT_TRUE(controller);
    EXPECT_EQ(LookupHandleAs<usb::HostController>(controller)->RootHubName(), "usb1");
    CloseHandle(controller);
}

}  // namespace
}  // namespace zp::testing
