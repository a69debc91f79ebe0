// Broken trees: short or lying descriptor files, endless walks, names too long for the
// buffers, absurd port counts, missing files.
#include <gtest/gtest.h>

#include "PortQuery.h"
#include "TreeBuilder.h"
#include "UsbTreeFixture.h"
#include "platform/usb/TextEncoding.h"

namespace zp::testing {
namespace {

using Bytes3 = std::array<std::uint8_t, 3>;

class BadInput : public UsbTreeFixture {};

TEST_F(BadInput, BrokenDevicesGiveTheFailureResults) {
    InstallTree("bad-input.tree");
    std::int32_t ports = 0;
    ReturnedHandle root = OpenRootHub(0, ports);
    ASSERT_TRUE(root);
    struct Case {
        std::int32_t port;
        std::int32_t status;
        Bytes3 classBytes;
    } cases[] = {
        {1, PortNoDevice, {0, 0, 0}},   // descriptors shorter than a device descriptor
        {2, PortDevice, {0, 0, 0}},     // wTotalLength larger than the file
        {3, PortDevice, {0, 0, 0}},     // bLength 0
        {4, PortDevice, {0, 0, 0}},     // bLength 1
        {5, PortDevice, {0, 0, 0}},     // bLength past the end
        {7, PortOtherHub, {9, 0, 0}},   // a hub with 99999 ports cannot be opened
        {8, PortNoDevice, {0, 0, 0}},   // no descriptors file
    };
    for (const Case& c : cases) {
        PortAnswer a = QueryPort(root.get(), c.port);
        EXPECT_EQ(a.status, c.status) << c.port;
        EXPECT_EQ(a.classBytes, c.classBytes) << c.port;
        EXPECT_FALSE(a.handle) << c.port;
    }
}

TEST_F(BadInput, OverlongNamesAreCutAtACharacterAndStayValidText) {
    InstallTree("bad-input.tree");
    std::int32_t ports = 0;
    ReturnedHandle root = OpenRootHub(0, ports);
    PortAnswer a = QueryPort(root.get(), 6);
    EXPECT_EQ(a.status, PortDevice);
    EXPECT_EQ(a.name.size(), 254u);  // 127 two-byte characters; the 128th does not fit
    EXPECT_EQ(usb::SanitizeUtf8(a.name), a.name);

    auto description = DeviceName(root.get(), 6);
    ASSERT_TRUE(description);
    EXPECT_EQ(description->size(), 400u + 6);  // every é, then the bad bytes as '?', " end"
    EXPECT_EQ(description->substr(400), "?? end");
}

TEST_F(BadInput, RootHubWithAbsurdPortCountIsNotOpened) {
    std::filesystem::path root = scratch_.path() / "sys";
    std::string error;
    ASSERT_TRUE(BuildUsbTree("device usb1 vid=1d6b pid=0002 class=09 maxchild=4294967296\n"
                             "device usb2 vid=1d6b pid=0002 class=09 maxchild=-1\n"
                             "device usb3 vid=1d6b pid=0002 class=09 maxchild=lots\n"
                             "device usb4 vid=1d6b pid=0002 class=09 omit=maxchild\n",
                             root, error))
        << error;
    Install(root);
    for (std::int32_t c = 0; c < 4; ++c) {
        std::int32_t ports = 77;
        EXPECT_FALSE(OpenRootHub(c, ports)) << c;
        EXPECT_EQ(ports, 77);
    }
}

}  // namespace
}  // namespace zp::testing
