// The switch going away and coming back, a cascaded instance, and ticks that must not
// act: a failing probe, a switch being opened, a foreign timer id.
#include "WorldFixture.h"

#include <QCoreApplication>

#include "monitor/WindowMessages.h"
#include "sim/ControllerFaults.h"

namespace {

void DeviceChanged(WorldComputer& c) { c.frame().WindowProc(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0); }

// The next n feature-report reads of the switch fail.
bool FailReads(const TempWorld& world, std::uint32_t n) {
    return world.Edit([n](zp::sim::World& w, std::string& e) {
        zp::sim::FaultChange f;
        f.kind = zp::sim::FaultKind::Read;
        f.mode = zp::sim::FaultChange::Mode::Next;
        f.next = n;
        return zp::sim::SetFault(w, 0, f, e);
    });
}

TEST_F(WorldTest, TheSwitchUnpluggedAndPluggedAgain) {
    WorldComputer& c = Start(1);
    Plug("1", "scanner");
    Tick();
    ASSERT_EQ(c.title(), "USB Zellport - PC Port No: 1");
    ASSERT_EQ(c.port(0).pictureKey, "BScanner");

    // The first tick without the switch empties the picture and keeps the timer running.
    Cable(1, false);
    Tick();
    EXPECT_EQ(c.title(), "USB Zellport");
    EXPECT_EQ(c.frame().notConnected, 1);
    EXPECT_EQ(c.port(0).state, 0);
    EXPECT_EQ(c.app->connectedMask, 0);
    EXPECT_TRUE(c.frame().TimerRunning());
    // The second parks it.
    Tick();
    EXPECT_FALSE(c.frame().TimerRunning());

    // The removal event: the switch is no longer admitted.
    DeviceChanged(c);
    EXPECT_EQ(c.frame().switchPresent, nullptr);
    EXPECT_EQ(c.frame().removalHandled, 1);

    Cable(1, true);
    DeviceChanged(c);
    EXPECT_TRUE(c.frame().TimerRunning());
    EXPECT_NE(c.frame().switchPresent, nullptr);
    EXPECT_EQ(c.frame().removalHandled, 0);

    Tick();
    EXPECT_EQ(c.title(), "USB Zellport - PC Port No: 1");
    EXPECT_EQ(c.frame().notConnected, 0);
    EXPECT_EQ(c.port(0).pictureKey, "BScanner") << "re-identified";
    EXPECT_EQ(c.port(0).state, 1);
    EXPECT_EQ(DeviceValue(0), 7u);
}

// The older families are told of removals and arrivals; each looks for the switch itself.
TEST_F(WorldTest, TheOlderFamiliesFollowRemovalsAndArrivals) {
    WorldComputer& c = Start(1);
    c.app->osFamily = 20;
    Plug("1", "scanner");
    Tick();
    const auto send = [&](std::uintptr_t event) { c.frame().WindowProc(WM_DEVICECHANGE, event, 0); };

    send(DBT_DEVICEREMOVECOMPLETE);  // another device went: the switch is still there
    EXPECT_NE(c.frame().switchPresent, nullptr);
    EXPECT_TRUE(c.frame().TimerRunning());

    Cable(1, false);
    send(DBT_DEVICEARRIVAL);  // only whether the switch is there is kept
    EXPECT_EQ(c.frame().switchPresent, nullptr);
    send(DBT_DEVICEREMOVECOMPLETE);
    EXPECT_EQ(c.frame().notConnected, 1);
    EXPECT_FALSE(c.frame().TimerRunning());

    Cable(1, true);
    c.app->switchBusy = 1;
    send(DBT_DEVICEARRIVAL);
    EXPECT_FALSE(c.frame().TimerRunning()) << "an arrival while the switch is being opened does nothing";
    c.app->switchBusy = 0;
    send(DBT_DEVICEARRIVAL);
    EXPECT_NE(c.frame().switchPresent, nullptr);
    EXPECT_TRUE(c.frame().TimerRunning());
    Tick();
    EXPECT_EQ(c.port(0).pictureKey, "BScanner");
}

TEST_F(WorldTest, ARemovalEventEmptiesThePictureAtOnceAndParksTheTimer) {
    WorldComputer& c = Start(1);
    Plug("1", "scanner");
    Tick();
    Cable(1, false);
    DeviceChanged(c);
    EXPECT_EQ(c.title(), "USB Zellport");
    EXPECT_EQ(c.frame().notConnected, 1);
    EXPECT_EQ(c.port(0).state, 0);
    EXPECT_FALSE(c.frame().TimerRunning());
    EXPECT_EQ(c.doc().pcs[0].name, "PC 1") << "the HOST PC label goes with the switch";
}

// What this computer owned is given up when the switch comes back: through the pending
// release, or, once that has aged away while the switch was gone, through the owner bits.
class GivingUp : public WorldTest, public ::testing::WithParamInterface<int> {};

TEST_P(GivingUp, OwnershipsOfThisComputerAreGivenUpWhenTheSwitchComesBack) {
    WorldComputer& c = Start(1);
    Plug("1", "scanner");
    Tick();
    WriteAs(1, SwitchValues::DeviceUsage(0), 0x37);  // owner computer 1, R mark
    Tick();
    ASSERT_EQ(c.app->portPending[0], 1);

    Cable(1, false);
    DeviceChanged(c);
    EXPECT_EQ(c.frame().releasePending, 1);
    for (int tick = 0; tick < GetParam(); ++tick) Tick();
    EXPECT_EQ(c.frame().releasePending, GetParam() >= 3 ? 0 : 1);
    Cable(1, true);
    DeviceChanged(c);
    EXPECT_EQ(DeviceValue(0), 0x17u) << "owner cleared, kind and R mark kept";
    EXPECT_EQ(c.frame().releasePending, 0);
}

INSTANTIATE_TEST_SUITE_P(TicksWhileGone, GivingUp, ::testing::Values(0, 3));

// This computer's cable moves to upstream port 4 of the switch (computer 4's is pulled).
TEST_F(WorldTest, ACableMovedToAnotherUpstreamPortMovesThisComputer) {
    WorldComputer& c = Start(1);
    Tick();
    ASSERT_EQ(c.app->localPort, 0);
    ASSERT_TRUE(world_.Edit([](zp::sim::World& w, std::string&) {
        w.switches[0].upstream[3] = w.switches[0].upstream[0];
        w.switches[0].upstream[0] = zp::sim::Upstream{};
        return true;
    }));
    Tick();
    EXPECT_EQ(c.app->localPort, 3);
    EXPECT_EQ(c.app->localPC, 4);
    EXPECT_EQ(c.doc().pcs[0].connected, 0);
    EXPECT_EQ(c.doc().pcs[3].connected, 1);
}

// A window for the switch on port 4 of the top switch (level 1, path 1,4).
TEST_F(WorldTest, ACascadedInstanceMarksItsParentsTileAndClosesWithItsSwitch) {
    Plug("3", "switch");
    SetDeviceValue(2, 0x25);  // owned, so the walk may pass
    WorldComputer& c = Start(1, {"1", "2", "1,4"});
    ASSERT_EQ(c.app->hubLevel, 1);
    int hubTiles = 0;
    for (const CPCRecord& pc : c.doc().pcs) hubTiles += pc.name == "HUB" ? 1 : 0;
    EXPECT_EQ(hubTiles, 1);
    Tick();
    EXPECT_TRUE(c.frame().isVisible());
    EXPECT_EQ(c.frame().notConnected, 0);

    Unplug("3");
    Tick();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(c.frame().isVisible()) << "the instance closed itself";
    EXPECT_EQ(c.frame().notConnected, 0) << "a cascaded instance never shows the switch as missing";
}

TEST_F(WorldTest, ATickWhoseProbeFailsSkipsThePasses) {
    WorldComputer& c = Start(1);
    Tick();
    ASSERT_TRUE(world_.Edit([](zp::sim::World& w, std::string& e) {
        zp::sim::FaultChange f;
        f.kind = zp::sim::FaultKind::Write;
        f.mode = zp::sim::FaultChange::Mode::Next;
        f.next = 1;
        return zp::sim::SetFault(w, 0, f, e);
    }));
    Plug("1", "scanner");
    Tick();
    EXPECT_EQ(c.port(0).state, 0);
    EXPECT_EQ(DeviceValue(0), 0u);
    Tick();
    EXPECT_EQ(c.port(0).pictureKey, "BScanner");
    EXPECT_EQ(DeviceValue(0), 7u);
}

// A failed read leaves a zeroed record, which reads as every device gone: acting on it
// would erase in the switch what every computer shares. Such a tick writes nothing.
TEST_F(WorldTest, ATickWhoseReadFailsErasesNothingInTheSwitch) {
    WorldComputer& one = Start(1);
    Start(2);
    Plug("1", "printer");
    SwitchPort("1", 2);  // seen by computer 2 alone
    Plug("2", "scanner");
    Tick();
    Tick();
    WriteAs(1, SwitchValues::DeviceUsage(1), 0x37);  // owner computer 1, R mark
    Tick();
    ASSERT_EQ(DeviceValue(0), 0x0Cu);
    ASSERT_EQ(DeviceValue(1), 0x37u);
    ASSERT_EQ(one.slot(0, 1).pictureKey, "RScanner");
    const std::int32_t mask = one.app->connectedMask;

    ASSERT_TRUE(FailReads(world_, 1));
    Tick({1});
    EXPECT_EQ(DeviceValue(0), 0x0Cu) << "the default printer's mark kept";
    EXPECT_EQ(DeviceValue(1), 0x37u) << "owner and R mark kept";
    EXPECT_EQ(one.frame().defaultPrinterPort, 0);
    EXPECT_EQ(one.slot(0, 1).pictureKey, "RScanner");
    EXPECT_EQ(one.app->connectedMask, mask);
    Tick();
    EXPECT_EQ(DeviceValue(0), 0x0Cu);
    EXPECT_EQ(DeviceValue(1), 0x37u);
}

// The same for the reading of a switch that comes back: the ownerships it gives up are
// given up by the next tick that reads the switch, with their kinds and marks kept.
TEST_F(WorldTest, AnArrivalWhoseReadFailsErasesNothingInTheSwitch) {
    WorldComputer& c = Start(1);
    Plug("1", "scanner");
    Tick();
    WriteAs(1, SwitchValues::DeviceUsage(0), 0x37);  // owner computer 1, R mark
    Tick();
    Cable(1, false);
    DeviceChanged(c);
    ASSERT_EQ(c.frame().releasePending, 1);
    Cable(1, true);
    ASSERT_TRUE(FailReads(world_, 1));
    DeviceChanged(c);
    EXPECT_TRUE(c.frame().TimerRunning());
    EXPECT_EQ(DeviceValue(0), 0x37u);
    EXPECT_EQ(c.frame().releasePending, 1);
    Tick();
    EXPECT_EQ(DeviceValue(0), 0x17u) << "owner cleared, kind and R mark kept";
    EXPECT_EQ(c.frame().releasePending, 0);
}

TEST_F(WorldTest, TicksThatMustNotAct) {
    WorldComputer& c = Start(1);
    Tick();
    Plug("1", "scanner");

    // A foreign timer id.
    const std::uint64_t before = Changes();
    c.frame().OnTimer(1001);
    EXPECT_EQ(Changes(), before);
    EXPECT_EQ(c.port(0).state, 0);

    // The switch being opened: only the release ageing runs.
    c.app->switchBusy = 1;
    c.frame().releasePending = 1;
    const std::int32_t tipTicks = c.app->words().tipTicks;
    Tick();
    EXPECT_EQ(Changes(), before);
    EXPECT_EQ(c.port(0).state, 0);
    EXPECT_EQ(c.app->words().tipTicks, tipTicks);
    EXPECT_EQ(c.frame().releaseTicks, 1);
    c.app->switchBusy = 0;
    c.frame().releasePending = 0;
    c.frame().releaseTicks = 0;

    Tick();
    EXPECT_EQ(c.port(0).pictureKey, "BScanner");
}

// A release that finds no port of this computer is dropped on its third tick.
TEST_F(WorldTest, AReleaseThatCannotBeCarriedOutIsDroppedOnItsThirdTick) {
    WorldComputer& c = Start(1);
    c.frame().releasePending = 1;
    for (int tick = 1; tick <= 2; ++tick) {
        Tick();
        EXPECT_EQ(c.frame().releasePending, 1) << tick;
        EXPECT_EQ(c.frame().releaseTicks, tick);
    }
    Tick();
    EXPECT_EQ(c.frame().releasePending, 0);
    EXPECT_EQ(c.frame().releaseTicks, 0);
}

}  // namespace
