// Finding the switch hub: root hubs, the depth-first search and what it leaves open.
#include <gtest/gtest.h>

#include "PortQuery.h"
#include "UsbTreeFixture.h"

namespace zp::testing {
namespace {

class SwitchSearch : public UsbTreeFixture {};

TEST_F(SwitchSearch, MissingControllerGivesNullAndLeavesThePortCountAlone) {
    InstallTree("switch-on-root-port-3.tree");
    std::int32_t ports = 0;
    EXPECT_TRUE(OpenRootHub(0, ports));
    EXPECT_EQ(ports, 4);
    EXPECT_TRUE(OpenRootHub(1, ports));
    EXPECT_EQ(ports, 2);
    for (std::int32_t c : {2, 9, -1}) {
        ports = 1234;
        EXPECT_FALSE(OpenRootHub(c, ports)) << c;
        EXPECT_EQ(ports, 1234) << c;
    }
    EXPECT_EQ(InitializeAndGetPorts(nullptr, 0), nullptr);
}

TEST_F(SwitchSearch, WithoutBackendsThereIsNoController) {
    ScopedBackends none(Backends{});
    std::int32_t ports = 7;
    EXPECT_FALSE(OpenRootHub(0, ports));
    EXPECT_EQ(ports, 7);
}

TEST_F(SwitchSearch, SwitchHubDirectlyOnRootPort3) {
    InstallTree("switch-on-root-port-3.tree");
    FoundSwitch s = FindSwitch();
    ASSERT_TRUE(s.hub);
    EXPECT_EQ(s.controller, 0);
    EXPECT_EQ(s.rootPort, 3);
    // The handle is the switch hub's: its port 2 carries the keyboard.
    EXPECT_EQ(DeviceName(s.hub.get(), 2), "USB Keyboard");
}

TEST_F(SwitchSearch, BehindTwoPlainHubsTheHandleIsTheSwitchHubsOwn) {
    InstallTree("search-two-levels.tree");
    std::int32_t ports = 0;
    ReturnedHandle root = OpenRootHub(0, ports);
    ASSERT_TRUE(root);
    PortAnswer plain = QueryPort(root.get(), 1);
    EXPECT_EQ(plain.status, PortOtherHub);
    EXPECT_FALSE(plain.handle);
    EXPECT_EQ(plain.classBytes, (std::array<std::uint8_t, 3>{9, 0, 0}));
    EXPECT_EQ(plain.name, "USB2.0 Hub");

    PortAnswer found = QueryPort(root.get(), 2);
    EXPECT_EQ(found.status, PortSwitchHub);
    ASSERT_TRUE(found.handle);
    EXPECT_EQ(DeviceName(found.handle.get(), 2), "Behind two hubs");
}

TEST_F(SwitchSearch, FirstSwitchHubInPortOrderWins) {
    InstallTree("search-first-wins.tree");
    FoundSwitch s = FindSwitch();
    ASSERT_TRUE(s.hub);
    EXPECT_EQ(s.rootPort, 1);
    EXPECT_EQ(DeviceName(s.hub.get(), 2), "Below port 1");
}

// The same rule inside the search below one plain hub, not only across root ports.
TEST_F(SwitchSearch, InsideTheSearchTheFirstSwitchHubStays) {
    InstallTree("search-inside-first-wins.tree");
    std::int32_t ports = 0;
    ReturnedHandle root = OpenRootHub(0, ports);
    ASSERT_TRUE(root);
    PortAnswer found = QueryPort(root.get(), 1);
    EXPECT_EQ(found.status, PortSwitchHub);
    ASSERT_TRUE(found.handle);
    EXPECT_EQ(DeviceName(found.handle.get(), 2), "Below the first");
}

TEST_F(SwitchSearch, HubWhoseNameCannotBeReadIsSkipped) {
    InstallTree("search-unreadable-name.tree");
    FoundSwitch s = FindSwitch();
    ASSERT_TRUE(s.hub);
    EXPECT_EQ(s.rootPort, 1);
    EXPECT_EQ(DeviceName(s.hub.get(), 3), "Reached");

    // On a port of its own, a hub without its name is just a device of class 9.
    std::int32_t ports = 0;
    ReturnedHandle root = OpenRootHub(0, ports);
    ASSERT_TRUE(root);
    PortAnswer unbound = QueryPort(root.get(), 2);
    EXPECT_EQ(unbound.status, PortDevice);
    EXPECT_FALSE(unbound.handle);
    EXPECT_EQ(unbound.classBytes[0], 9);
    EXPECT_EQ(unbound.name, "Unbound Hub");
}

TEST_F(SwitchSearch, TreeWithoutTheSwitchFindsNothing) {
    InstallTree("composite.tree");
    EXPECT_FALSE(FindSwitch().hub);
}

}  // namespace
}  // namespace zp::testing
