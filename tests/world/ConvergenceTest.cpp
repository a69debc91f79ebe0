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
    void QuietTicks(int n = 3) {
        for (int t = 0; t < n; ++t) Tick();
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
    world::FailingWrites failing(one.app->backends.hidAccess);
    one.app->backends.hidAccess = &failing;
    switch (d.fault) {
        case DropFault::Open: ASSERT_TRUE(FailNext(world_, FaultKind::Open, 1)); break;
        case DropFault::Assign: failing.Fail(SwitchValues::AssignUsage(0), 1); break;
        case DropFault::Owner: failing.Fail(SwitchValues::DeviceUsage(0), 1); break;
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

}  // namespace
