// The bits of a device value beside the kind (owner, R mark) and the connected mask, as
// the computers keep and show them through presses of the switch, marks and first
// identifications.
#include "WorldActions.h"

#include "model/DeviceKind.h"

namespace {

using SwitchValues::DeviceUsage;

// The connected mask changed once (computer 3 came); a later press of the switch that
// moves a hub-box device's port to another connected computer is no mask change: the
// device stays unassigned, with no owner bits.
TEST_F(WorldTest, AConnectedMaskChangeIsRememberedSoALaterPressAssignsNothing) {
    Cable(3, false);
    for (int pc = 1; pc <= 3; ++pc) Start(pc);
    Plug("1", "scanner");
    Tick();
    Cable(3, true);
    world::DeviceChanged(computer(3));
    Tick();
    Tick();
    ASSERT_EQ(computer(1).doc().pcs[2].connected, 1);

    SwitchPort("1", 2);
    Tick();
    Tick();
    EXPECT_EQ(DeviceValue(0), 0x07u) << "no owner bits";
    for (int pc = 1; pc <= 3; ++pc) {
        SCOPED_TRACE(pc);
        EXPECT_EQ(computer(pc).port(0).state, 1);
        for (int tile = 0; tile < 4; ++tile) EXPECT_EQ(computer(pc).slot(tile, 0).portIndex, -1) << tile;
    }
}

// A device in computer 1's tile follows a press of the switch to computer 3: the switch
// records exactly computer 3 as its owner and every window shows it in computer 3's tile.
TEST_F(WorldTest, ADeviceFollowingAPressCarriesExactlyTheNewComputersOwnerBits) {
    for (int pc = 1; pc <= 3; ++pc) Start(pc);
    Plug("1", "scanner");
    Tick();
    WriteAs(1, DeviceUsage(0), 0x27);
    Tick();
    ASSERT_EQ(computer(2).slot(0, 0).portIndex, 0);

    SwitchPort("1", 3);
    Tick();
    Tick();
    EXPECT_EQ(DeviceValue(0), 0x67u);
    for (int pc = 1; pc <= 3; ++pc) {
        SCOPED_TRACE(pc);
        EXPECT_EQ(computer(pc).slot(2, 0).portIndex, 0);
        EXPECT_EQ(computer(pc).slot(2, 0).pictureKey, "BScanner");
        EXPECT_EQ(computer(pc).slot(0, 0).portIndex, -1);
    }
}

// Computer 1 sees the scanner and R-marks it in computer 2's tile; computer 2, which
// cannot see it, keeps the kind and its name: the R bit is no part of the kind.
TEST_F(WorldTest, AnRMarkByAnotherComputerKeepsTheKindWhereTheDeviceIsNotSeen) {
    WorldComputer& one = Start(1);
    WorldComputer& two = Start(2);
    Plug("1", "scanner");
    Tick();
    WriteAs(1, DeviceUsage(0), 0x47);
    Tick();
    world::RightClick(one, world::SlotPoint(one, 1, 0));
    ASSERT_EQ(DeviceValue(0), 0x57u);
    Tick();
    Tick();
    EXPECT_EQ(two.port(0).kind, KindScanner);
    EXPECT_EQ(two.port(0).deviceName, " USB Scanner ");
    EXPECT_EQ(two.slot(1, 0).pictureKey, "RScanner");
    EXPECT_EQ(two.slot(1, 0).deviceName, " USB Scanner ");
    EXPECT_EQ(DeviceValue(0), 0x57u);
}

// The hub box never shows the R mark: not for a marked device that is then given an
// owner, nor for one unmarked in its tile and dropped back into the hub box.
TEST_F(WorldTest, AMarkedDeviceKeepsABlueKeyInTheHubBox) {
    WorldComputer& one = Start(1);
    WorldComputer& two = Start(2);
    Plug("1", "scanner");
    Tick();
    WriteAs(2, DeviceUsage(0), 0x17);  // marked, no owner
    Tick();
    WriteAs(2, DeviceUsage(0), 0x57);  // then owned by computer 2
    Tick();
    for (WorldComputer* c : {&one, &two}) {
        EXPECT_EQ(c->port(0).pictureKey, "BScanner");
        EXPECT_EQ(c->slot(1, 0).pictureKey, "RScanner");
    }

    world::RightClick(one, world::SlotPoint(one, 1, 0));  // unmarked in its tile
    ASSERT_EQ(DeviceValue(0), 0x47u);
    world::Drag(one, world::SlotPoint(one, 1, 0), world::HubBoxPoint(one));
    ASSERT_EQ(DeviceValue(0), 0x07u);
    Tick();
    for (WorldComputer* c : {&one, &two}) {
        EXPECT_EQ(c->port(0).state, 1);
        EXPECT_EQ(c->port(0).pictureKey, "BScanner");
    }
}

// Computer 2 gives the scanner to itself and marks it before computer 1, which sees it,
// has identified it (at start-up or in a tick): the owner and the R mark stay next to
// the kind computer 1 publishes.
class OwnedBeforeIdentified : public WorldTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OwnedBeforeIdentified, OwnerAndMarkStayNextToTheKindOnceIdentified) {
    const bool atStartUp = GetParam();
    Start(2);
    if (!atStartUp) {
        Start(1);
        Tick();  // past the first tick's title step, which fills the ports afresh
    }
    Plug("1", "scanner");
    WriteAs(2, DeviceUsage(0), 0x50);
    if (atStartUp) Start(1);
    Tick();
    Tick();
    EXPECT_EQ(DeviceValue(0), 0x57u);
    EXPECT_EQ(computer(1).slot(1, 0).pictureKey, "RScanner");
    EXPECT_EQ(computer(2).slot(1, 0).pictureKey, "RScanner");
}

INSTANTIATE_TEST_SUITE_P(When, OwnedBeforeIdentified, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AtStartUp" : "InATick"; });

}  // namespace
