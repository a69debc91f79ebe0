// Finding the switch hub: root hubs, the depth-first search and what it leaves open.
#include <gtest/gtest.h>

#include "PortQuery.h"
#include "UsbTreeFixture.h"

namespace zp::testing {
namespace {

class SwitchSearch : public UsbTreeFixture {};

// A backend whose tree loops: the hub on port 4 of hub 1-2 is hub 1-2 itself.
class LoopingHost : public usb::Host {
public:
    explicit LoopingHost(usb::Host& inner) : inner_(inner) {}
    Handle OpenHostController(int index) override { return inner_.OpenHostController(index); }
    Handle OpenHub(std::string_view name) override {
        if (name != "1-2.4") return inner_.OpenHub(name);
        ++loops;
        return inner_.OpenHub("1-2");
    }
    int loops = 0;

private:
    usb::Host& inner_;
};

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

// The search gives up on a tree that loops, a little deeper than USB allows, and
// closes every hub it opened on the way.
TEST_F(SwitchSearch, ATreeThatLoopsEndsTheSearchAtTheDepthLimit) {
    InstallTree("search-two-levels.tree");
    LoopingHost looping(*host_);
    installed_.reset();
    installed_.emplace(Backends{&looping, database_.get(), &hid_, nullptr});
    std::int32_t ports = 0;
    ReturnedHandle root = OpenRootHub(0, ports);
    ASSERT_TRUE(root);
    PortAnswer a = QueryPort(root.get(), 2);
    EXPECT_EQ(a.status, PortOtherHub);
    EXPECT_FALSE(a.handle);
    EXPECT_GE(looping.loops, 5);
    EXPECT_LE(looping.loops, 10);
}

// Four plain hubs and then the switch hub: as deep as a USB tree goes, and found.
TEST_F(SwitchSearch, TheSwitchBehindFourPlainHubsIsFound) {
    std::string tree = "device usb1 vid=1d6b pid=0002 class=09 maxchild=1\n  iface 0 09/00/00 driver=hub\n";
    std::string name = "1-1";
    for (int level = 0; level < 4; ++level, name += ".1")
        tree += "device " + name + " vid=05e3 pid=0608 class=09 maxchild=4\n  iface 0 09/00/00 driver=hub\n";
    tree += "device " + name + " vid=1209 pid=0007 class=09 maxchild=5\n  iface 0 09/00/00 driver=hub\n";
    tree += "device " + name + ".2 vid=0781 pid=5567 strings=1,2,3 product=\"Deep down\"\n"
            "  iface 0 08/06/50 driver=usb-storage\n";
    std::string error;
    ASSERT_TRUE(BuildUsbTree(tree, scratch_.path() / "sys", error)) << error;
    Install(scratch_.path() / "sys");
    FoundSwitch s = FindSwitch();
    ASSERT_TRUE(s.hub);
    EXPECT_EQ(s.rootPort, 1);
    EXPECT_EQ(DeviceName(s.hub.get(), 2), "Deep down");
}

TEST_F(SwitchSearch, TreeWithoutTheSwitchFindsNothing) {
    InstallTree("composite.tree");
    EXPECT_FALSE(FindSwitch().hub);
}

}  // namespace
}  // namespace zp::testing
