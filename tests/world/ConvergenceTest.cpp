// Faults and quick sequences after which some window, or the switch, stayed wrong for
// good: each is the shortest event list that showed it. After it and a few quiet ticks
// every window shows what the switch's values say.
#include "WorldActions.h"

#include "model/DeviceKind.h"

namespace {

using world::FailNext;
using zp::sim::FaultKind;

// Every device where the switch's values put it: in its owner's tile, else in the hub box.
void ExpectShowsTheSwitch(const WorldComputer& c, const zp::sim::Switch& sw) {
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("port " + std::to_string(i));
        const zp::sim::DownstreamPort& p = sw.ports[i];
        const int owner = SwitchValues::OwnerComputer(static_cast<std::int32_t>(p.deviceValue));
        int shownBy = -1;
        for (int pc = 0; pc < 4; ++pc) {
            if (c.slot(pc, i).portIndex == i) shownBy = pc;
        }
        if (!p.attached()) {
            EXPECT_EQ(c.port(i).state, 0);
            EXPECT_EQ(shownBy, -1);
        } else if (owner != 0) {
            EXPECT_EQ(c.port(i).state, 2);
            EXPECT_EQ(shownBy, owner - 1);
        } else {
            EXPECT_EQ(c.port(i).state, 1);
            EXPECT_EQ(shownBy, -1);
        }
    }
}

class Convergence : public WorldTest {
protected:
    void Power(int pc, bool on) {
        ASSERT_TRUE(world_.Edit([&](zp::sim::World& w, std::string& e) { return zp::sim::SetPower(w, pc, on, e); }));
    }
    // No window marks a default printer the switch does not hold (0x0C exactly).
    void ExpectDefaultPrinterMarksAsTheSwitchSays() {
        const zp::sim::Switch sw = world_.Load().switches[0];
        int defaultPort = -1;
        for (int i = 0; i < 4; ++i) {
            if (sw.ports[i].deviceValue == SwitchValues::kDefaultPrinterValue) defaultPort = i;
        }
        for (auto& [pc, c] : computers_) {
            SCOPED_TRACE("computer " + std::to_string(pc));
            EXPECT_EQ(c.frame().defaultPrinterPort, defaultPort);
            EXPECT_EQ(c.frame().defaultPrinterPortActive, defaultPort >= 0 ? 1 : 0);
            for (int tile = 0; tile < 4; ++tile) {
                for (int i = 0; i < 4; ++i) {
                    if (i == defaultPort && c.doc().pcs[tile].connected != 0) continue;
                    EXPECT_EQ(c.slot(tile, i).defaultPrinter, 0) << "tile " << tile << " slot " << i;
                }
            }
        }
    }
    void QuietTicks(int n = 3) {
        for (int t = 0; t < n; ++t) Tick();
    }
    // Time passing as it does for the programs: only a running timer ticks, and a
    // computer whose monitor waits to look for its switch again does so once the wait is over.
    void QuietTime(int rounds = 5) {
        for (int r = 0; r < rounds; ++r) {
            for (auto& [pc, c] : computers_) {
                if (c.frame().TimerRunning()) TickOne(c);
            }
            for (auto& [pc, c] : computers_) {
                if (c.frame().MonitorWakeArmed()) c.frame().OnMonitorWake();
            }
        }
    }
    void ExpectEveryWindowShowsTheSwitch() {
        const zp::sim::Switch sw = world_.Load().switches[0];
        for (auto& [pc, c] : computers_) {
            SCOPED_TRACE("computer " + std::to_string(pc));
            ExpectShowsTheSwitch(c, sw);
        }
    }
};

// A drop onto computer 2's tile whose switch access fails in part: the window must not
// keep the device where the switch knows nothing of it. What the switch did is the truth:
// a port the switch connected to computer 2 takes its device along, as after a press of
// the switch, and a device from the hub box stays unassigned.
enum class DropFault { Open, Assign, Owner, Both };
struct DropCase {
    const char* name;
    bool fromTile;  // computer 1's tile, else the hub box
    DropFault fault;
    std::uint32_t value;  // what the switch keeps for the port
    int switchedTo;
    int shownBy;          // the tile (index), -1 the hub box
};

void PrintTo(const DropCase& d, std::ostream* os) { *os << d.name; }

class FailingDrop : public Convergence, public ::testing::WithParamInterface<DropCase> {};

TEST_P(FailingDrop, ADropWhoseSwitchWritesFailIsMended) {
    const DropCase& d = GetParam();
    WorldComputer& one = Start(1);
    Start(2);
    Plug("1", "storage");  // a scanner would ask first
    Tick();
    if (d.fromTile) {
        world::Drag(one, world::PortPoint(one, 0), world::TilePoint(one, 0));
        Tick();
        ASSERT_EQ(DeviceValue(0), 0x26u);
    }
    world::FailingCalls failing(one.app->backends.hidAccess);
    one.app->backends.hidAccess = &failing;
    switch (d.fault) {
        case DropFault::Open: ASSERT_TRUE(FailNext(world_, FaultKind::Open, 1)); break;
        case DropFault::Assign: failing.FailWrites(SwitchValues::AssignUsage(0), 1); break;
        case DropFault::Owner: failing.FailWrites(SwitchValues::DeviceUsage(0), 1); break;
        case DropFault::Both: ASSERT_TRUE(FailNext(world_, FaultKind::Write, 2)); break;
    }
    const QPoint from = d.fromTile ? world::SlotPoint(one, 0, 0) : world::PortPoint(one, 0);
    world::Drag(one, from, world::TilePoint(one, 1));
    one.app->backends.hidAccess = one.sim->backends().hidAccess;

    QuietTicks();
    EXPECT_EQ(DeviceValue(0), d.value);
    EXPECT_EQ(SwitchedTo(0), d.switchedTo);
    EXPECT_EQ(one.slot(d.shownBy < 0 ? 0 : d.shownBy, 0).portIndex, d.shownBy < 0 ? -1 : 0);
    ExpectEveryWindowShowsTheSwitch();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailingDrop,
    ::testing::Values(DropCase{"FromTheHubBoxOpenFails", false, DropFault::Open, 0x06, 1, -1},
                      DropCase{"FromTheHubBoxAssignFails", false, DropFault::Assign, 0x06, 1, -1},
                      DropCase{"FromTheHubBoxOwnerFails", false, DropFault::Owner, 0x06, 2, -1},
                      DropCase{"FromTheHubBoxBothFail", false, DropFault::Both, 0x06, 1, -1},
                      DropCase{"FromATileOpenFails", true, DropFault::Open, 0x26, 1, 0},
                      DropCase{"FromATileAssignFails", true, DropFault::Assign, 0x26, 1, 0},
                      DropCase{"FromATileOwnerFails", true, DropFault::Owner, 0x46, 2, 1},
                      DropCase{"FromATileBothFail", true, DropFault::Both, 0x26, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Two failed controller opens in one tick stop the timer. The next device event of this
// computer starts it again; without one, the monitor looks again after a bounded time.
class StoppedTimer : public Convergence, public ::testing::WithParamInterface<bool> {};

TEST_P(StoppedTimer, ATimerStoppedByFailedControllerOpensRunsAgain) {
    const bool byDeviceEvent = GetParam();
    WorldComputer& c = Start(1);
    Plug("1", "scanner");
    Tick();
    ASSERT_TRUE(FailNext(world_, FaultKind::Open, 2));
    Tick();
    ASSERT_FALSE(c.frame().TimerRunning());
    EXPECT_TRUE(c.frame().MonitorWakeArmed());
    EXPECT_LE(c.frame().MonitorWakeIntervalMs(), 5 * CMainFrame::kMonitorTimerPeriodMs) << "bounded";

    Plug("2", "mouse");
    if (byDeviceEvent) {
        world::DeviceChanged(c);
        EXPECT_TRUE(c.frame().TimerRunning());
    } else {
        c.frame().OnMonitorWake();
    }
    QuietTime();
    EXPECT_EQ(DeviceValue(1), static_cast<std::uint32_t>(KindMouse));
    EXPECT_EQ(c.port(1).pictureKey, "BMouse");
}

// A press holds the timer until its release: a device event meanwhile leaves it stopped.
TEST_F(Convergence, ADeviceEventDuringAPressLeavesTheTimerToTheInteraction) {
    WorldComputer& c = Start(1);
    Plug("1", "scanner");
    Tick();
    CUSBView& view = world::LaidOutView(c);
    QTest::mousePress(&view, Qt::LeftButton, {}, world::PortPoint(c, 0));
    ASSERT_FALSE(c.frame().TimerRunning());
    world::DeviceChanged(c);
    c.frame().OnMonitorWake();
    EXPECT_FALSE(c.frame().TimerRunning());
    QTest::mouseRelease(&view, Qt::LeftButton, {}, world::PortPoint(c, 0));
    EXPECT_TRUE(c.frame().TimerRunning());
}

INSTANTIATE_TEST_SUITE_P(Restarts, StoppedTimer, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ByDeviceEvent" : "AfterABoundedTime"; });

// A program without its switch parks its timer. With no device event when the switch
// comes back (no event source, or the event lost), its own wake finds it: started without
// the switch, losing it while it runs, or hearing of the removal but not of the arrival.
struct Parked {
    const char* name;
    bool startedWithout;
    bool removalHeard;
};
void PrintTo(const Parked& p, std::ostream* os) { *os << p.name; }

class NoDeviceEvent : public Convergence, public ::testing::WithParamInterface<Parked> {};

TEST_P(NoDeviceEvent, AParkedMonitorFindsItsSwitchAgainByItsOwnWake) {
    const Parked& p = GetParam();
    Plug("1", "scanner");
    if (p.startedWithout) Cable(1, false);
    WorldComputer& c = Start(1);
    QuietTime(1);
    if (!p.startedWithout) Cable(1, false);
    if (p.removalHeard) world::DeviceChanged(c);
    QuietTime(3);
    ASSERT_FALSE(c.frame().TimerRunning()) << "parked";
    ASSERT_EQ(c.frame().notConnected, 1);
    Cable(1, true);
    QuietTime();
    EXPECT_EQ(c.frame().notConnected, 0);
    EXPECT_TRUE(c.frame().TimerRunning());
    EXPECT_EQ(c.port(0).pictureKey, "BScanner");
    ExpectEveryWindowShowsTheSwitch();
}

INSTANTIATE_TEST_SUITE_P(Switch, NoDeviceEvent,
                         ::testing::Values(Parked{"StartedWithout", true, false}, Parked{"LostWhileRunning", false, false},
                                           Parked{"RemovalHeardArrivalLost", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The device event that brings the switch back, or that follows a port switched away,
// comes while the controller cannot be opened: the switch must not stay unadmitted, with
// the window on "not connected", until some later change of this computer's tree.
struct ArrivalCase {
    const char* name;
    bool cable;  // the cable plugged in again, else port 1 switched to computer 2
    std::uint32_t failedOpens;
};
void PrintTo(const ArrivalCase& a, std::ostream* os) { *os << a.name; }

class MissedArrival : public Convergence, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(MissedArrival, TheSwitchsArrivalIsNeverMissedBecauseAnOpenFailed) {
    const ArrivalCase& a = GetParam();
    WorldComputer& one = Start(1);
    Start(2);
    Plug("1", "scanner");
    Tick();
    Tick();
    if (a.cable) {
        Cable(1, false);
        world::DeviceChanged(one);
        QuietTime(2);
        ASSERT_EQ(one.frame().notConnected, 1);
    }
    ASSERT_TRUE(FailNext(world_, FaultKind::Open, a.failedOpens));
    if (a.cable) {
        Cable(1, true);
    } else {
        SwitchPort("1", 2);
    }
    world::DeviceChanged(one);
    if (a.failedOpens == 1) {
        EXPECT_TRUE(one.frame().TimerRunning()) << "admitted by the event itself";
    }
    QuietTime();
    EXPECT_EQ(one.title(), "USB Zellport - PC Port No: 1");
    EXPECT_EQ(one.frame().notConnected, 0);
    EXPECT_TRUE(one.frame().TimerRunning());
    EXPECT_EQ(one.port(0).pictureKey, "BScanner");
    EXPECT_EQ(one.doc().pcs[0].connected, 1);
    ExpectEveryWindowShowsTheSwitch();
}

INSTANTIATE_TEST_SUITE_P(Events, MissedArrival,
                         ::testing::Values(ArrivalCase{"CableInOneFailedOpen", true, 1},
                                           ArrivalCase{"CableInTwoFailedOpens", true, 2},
                                           ArrivalCase{"PortSwitchedAwayOneFailedOpen", false, 1},
                                           ArrivalCase{"PortSwitchedAwayTwoFailedOpens", false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A reading of the switch at start-up fails: the first filling's, the shadows' after it,
// or both. The device nobody identified yet must still be identified and shown. Started
// as the launcher would, with the port number the switch is found on, so that no title
// step fills the ports again.
struct StartUpReads {
    int good;  // readings that go through first
    int failed;
};
void PrintTo(const StartUpReads& r, std::ostream* os) { *os << r.good << " good, " << r.failed << " failed"; }

class FailedStartUpRead : public Convergence, public ::testing::WithParamInterface<StartUpReads> {};

TEST_P(FailedStartUpRead, ADeviceNobodyIdentifiedIsIdentifiedAfterAFailedStartUpRead) {
    Plug("2", "scanner");
    zp::sim::SimComputer controllerSide(world_.path(), 1);
    world::FailingCalls failing(controllerSide.backends().hidAccess);
    failing.FailReadsAfter(GetParam().good, GetParam().failed);
    WorldComputer& c = Start(1, {"0", "1"}, false, &failing);
    QuietTime();
    EXPECT_EQ(DeviceValue(1), static_cast<std::uint32_t>(KindScanner));
    EXPECT_EQ(c.port(1).pictureKey, "BScanner");
    EXPECT_EQ(c.port(1).state, 1);
    EXPECT_EQ(c.doc().pcs[0].connected, 1);
    EXPECT_EQ(c.app->localPC, 1);
    c.app->backends.hidAccess = c.sim->backends().hidAccess;
}

INSTANTIATE_TEST_SUITE_P(Readings, FailedStartUpRead,
                         ::testing::Values(StartUpReads{0, 1}, StartUpReads{0, 2}, StartUpReads{1, 1}));

// An attached port the switch connects to no computer (control bits 0-2 zero) while its
// device stands in a connected computer's tile: there is no computer to move it to, so
// its owner and its tile stay; once the port is switched to a computer again the device
// follows there as after any press of the switch.
TEST_F(Convergence, AnOwnerIsNotErasedWhileNoComputerIsSelected) {
    WorldComputer& one = Start(1);
    Start(2);
    Plug("1", "scanner");
    Tick();
    WriteAs(1, SwitchValues::DeviceUsage(0), 0x47);  // owner computer 2
    Tick();
    ASSERT_EQ(one.slot(1, 0).portIndex, 0);

    ASSERT_TRUE(world_.Edit([](zp::sim::World& w, std::string&) {
        w.switches[0].ports[0].switchedTo = 0;
        return true;
    }));
    QuietTime();
    EXPECT_EQ(DeviceValue(0), 0x47u);
    EXPECT_EQ(one.slot(1, 0).portIndex, 0);
    EXPECT_EQ(one.port(0).state, 2);

    SwitchPort("1", 2);
    QuietTime();
    EXPECT_EQ(DeviceValue(0), 0x47u);
    ExpectEveryWindowShowsTheSwitch();
    EXPECT_EQ(one.slot(1, 0).pictureKey, "BScanner");
}

// A device unplugged and another plugged into the same port between two ticks: the
// attached bit never drops, but the computer that sees the port is told by its device
// event and identifies the new device; a printer that goes this way takes its default
// mark along on every computer.
struct SwapCase {
    const char* first;
    int ticksWithFirst;
};
void PrintTo(const SwapCase& s, std::ostream* os) { *os << s.first << " for " << s.ticksWithFirst << " ticks"; }

class SwappedDevice : public Convergence, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(SwappedDevice, ADeviceSwappedWithinOneTickIsNoticed) {
    const SwapCase& swap = GetParam();
    WorldComputer& one = Start(1);
    Start(2);
    Plug("3", swap.first);
    for (int t = 0; t < swap.ticksWithFirst; ++t) Tick();
    Unplug("3");
    Plug("3", "keyboard");
    world::DeviceChanged(one);
    QuietTime();
    EXPECT_EQ(DeviceValue(2), static_cast<std::uint32_t>(KindKeyboard));
    for (auto& [pc, c] : computers_) {
        SCOPED_TRACE(pc);
        EXPECT_EQ(c.port(2).pictureKey, "BKeyboard");
    }
    ExpectEveryWindowShowsTheSwitch();
    ExpectDefaultPrinterMarksAsTheSwitchSays();
}

INSTANTIATE_TEST_SUITE_P(Swaps, SwappedDevice,
                         ::testing::Values(SwapCase{"scanner", 3}, SwapCase{"printer", 3}, SwapCase{"printer", 1}));

// A printer becomes the default while computer 3 is on, a second printer is plugged
// while it is off: when it comes back, its window must not keep the first printer as
// the default the switch no longer holds.
TEST_F(Convergence, NoGhostDefaultPrinterAfterPowerOn) {
    for (int pc = 1; pc <= 4; ++pc) Start(pc);
    Plug("2", "printer");
    SwitchPort("4", 3);
    QuietTime(3);
    ASSERT_EQ(DeviceValue(1), 0x0Cu);

    Power(3, false);
    world::DeviceChanged(computer(3));
    Plug("4", "printer-inkjet");
    QuietTime(3);
    Power(3, true);
    world::DeviceChanged(computer(3));
    QuietTime();
    for (auto& [pc, c] : computers_) {
        SCOPED_TRACE(pc);
        EXPECT_EQ(c.frame().notConnected, 0);
        for (int tile = 0; tile < 4; ++tile) EXPECT_EQ(c.doc().pcs[tile].connected, 1) << tile;
    }
    ExpectEveryWindowShowsTheSwitch();
    ExpectDefaultPrinterMarksAsTheSwitchSays();
}

}  // namespace
