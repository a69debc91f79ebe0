// What the computers share through the switch: the computer that sees a device
// identifies it and publishes its kind, every other one shows the published kind, and
// assignments, R marks and releases made anywhere show everywhere.
#include "WorldFixture.h"

#include "model/DeviceKind.h"

namespace {

using SwitchValues::DeviceUsage;
using SwitchValues::AssignUsage;

bool ShowsPort(const WorldComputer& c, int pc, int port) { return c.slot(pc, port).portIndex == port; }
bool AnySlotShows(const WorldComputer& c, int port) {
    for (int pc = 0; pc < 4; ++pc) {
        if (ShowsPort(c, pc, port)) return true;
    }
    return false;
}

struct Published {
    const char* preset;
    std::uint32_t kind;
    const char* key;
    const char* nameElsewhere;
};

class PublishedKinds : public WorldTest, public ::testing::WithParamInterface<Published> {};

TEST_P(PublishedKinds, TheComputerThatSeesItPublishesTheOtherShowsItWithoutWriting) {
    const Published& p = GetParam();
    Start(1);
    Start(2);
    Plug("2", p.preset);  // port index 1, switched to computer 1
    Tick({1});
    EXPECT_EQ(DeviceValue(1), p.kind);
    EXPECT_EQ(computer(1).port(1).pictureKey, p.key);
    EXPECT_EQ(computer(1).port(1).state, 1);
    EXPECT_EQ(computer(1).app->portKind[1], static_cast<std::int32_t>(p.kind));

    const std::uint64_t before = Changes();
    Tick({2});
    EXPECT_EQ(Changes(), before + 1) << "computer 2 wrote more than its probe";
    EXPECT_EQ(DeviceValue(1), p.kind);
    EXPECT_EQ(computer(2).port(1).pictureKey, p.key);
    EXPECT_EQ(computer(2).port(1).deviceName, p.nameElsewhere);
    EXPECT_EQ(computer(2).port(1).state, 1);
}

INSTANTIATE_TEST_SUITE_P(Presets, PublishedKinds,
                         ::testing::Values(Published{"scanner", 7, "BScanner", " USB Scanner "},
                                           Published{"storage", 6, "BStorage", " USB Mass Storage Device "},
                                           Published{"keyboard", 3, "BKeyboard", " USB Keyboard "}),
                         [](const auto& info) { return std::string(info.param.preset); });

// The drag of the overview, at the level of the switch writes: computer 1 asks the
// switch to connect the scanner to computer 3 and records computer 3 as its owner.
TEST_F(WorldTest, ADragToComputer3ShowsTheScannerInComputer3sTileEverywhere) {
    for (int pc = 1; pc <= 4; ++pc) Start(pc);
    Plug("3", "scanner");
    Tick();
    ASSERT_EQ(DeviceValue(2), 7u);
    const std::string nameOn1 = computer(1).port(2).deviceName.str();

    WriteAs(1, AssignUsage(2), 3);
    WriteAs(1, DeviceUsage(2), 0x07 | 0x60);
    Tick();

    EXPECT_EQ(SwitchedTo(2), 3);
    EXPECT_EQ(DeviceValue(2), 0x67u);
    for (int pc = 1; pc <= 4; ++pc) {
        SCOPED_TRACE(pc);
        const WorldComputer& c = computer(pc);
        EXPECT_TRUE(ShowsPort(c, 2, 2));
        EXPECT_EQ(c.slot(2, 2).pictureKey, "BScanner");
        EXPECT_EQ(c.port(2).state, 2);
        for (int other : {0, 1, 3}) EXPECT_FALSE(ShowsPort(c, other, 2));
    }
    // Computer 3 sees the scanner in its own tree now and shows its own system's name.
    EXPECT_EQ(computer(3).port(2).deviceName.str(), nameOn1);
    EXPECT_NE(nameOn1, " USB Scanner ");
    EXPECT_EQ(computer(2).port(2).deviceName, " USB Scanner ");
}

// Computer 2 assigns, marks and releases a device that is switched to computer 1.
TEST_F(WorldTest, AnotherComputersAssignmentMarkAndReleaseShowEverywhere) {
    for (int pc = 1; pc <= 3; ++pc) Start(pc);
    Plug("1", "scanner");
    Tick();
    ASSERT_EQ(DeviceValue(0), 7u);

    struct Step {
        std::uint32_t written;
        int ownerIndex;       // -1: in the hub box
        const char* slotKey;
        int redMark;
    };
    for (const Step& step : {Step{0x47, 1, "BScanner", 0}, Step{0x57, 1, "RScanner", 1}, Step{0x07, -1, "", 0}}) {
        SCOPED_TRACE(step.written);
        WriteAs(2, DeviceUsage(0), static_cast<std::int32_t>(step.written));
        Tick();
        EXPECT_EQ(DeviceValue(0), step.written);
        for (int pc = 1; pc <= 3; ++pc) {
            SCOPED_TRACE(pc);
            const WorldComputer& c = computer(pc);
            if (step.ownerIndex < 0) {
                EXPECT_FALSE(AnySlotShows(c, 0));
                EXPECT_EQ(c.port(0).state, 1);
                continue;
            }
            EXPECT_TRUE(ShowsPort(c, step.ownerIndex, 0));
            EXPECT_EQ(c.slot(step.ownerIndex, 0).pictureKey, step.slotKey);
            EXPECT_EQ(c.slot(step.ownerIndex, 0).redMark, step.redMark);
            EXPECT_EQ(c.port(0).state, 2);
            EXPECT_EQ(c.port(0).pictureKey, "BScanner") << "the hub box shows no R mark";
        }
    }
}

TEST_F(WorldTest, UnpluggingWritesZeroAndClearsEverySlot) {
    Start(1);
    Start(2);
    Plug("4", "storage");
    Tick();
    WriteAs(2, DeviceUsage(3), 0x46);
    Tick();
    ASSERT_TRUE(ShowsPort(computer(1), 1, 3));
    ASSERT_TRUE(ShowsPort(computer(2), 1, 3));

    Unplug("4");
    Tick();
    EXPECT_EQ(DeviceValue(3), 0u);
    for (int pc : {1, 2}) {
        SCOPED_TRACE(pc);
        EXPECT_FALSE(AnySlotShows(computer(pc), 3));
        EXPECT_EQ(computer(pc).port(3).state, 0);
        EXPECT_EQ(computer(pc).port(3).kind, 0);
        EXPECT_EQ(computer(pc).app->portKind[3], 0);
    }
}

// The switch holds storage (6) for a device this computer can only call generic.
TEST_F(WorldTest, AGenericIdentificationKeepsTheSwitchsKind) {
    Plug("1", "unknown");
    SwitchPort("1", 2);
    SetDeviceValue(0, 6);
    Start(1);
    EXPECT_EQ(computer(1).port(0).pictureKey, "BStorage");

    SwitchPort("1", 1);
    Tick();
    EXPECT_EQ(DeviceValue(0), 6u);
    EXPECT_EQ(computer(1).port(0).pictureKey, "BStorage");
    EXPECT_EQ(computer(1).port(0).kind, KindStorage);
}

TEST_F(WorldTest, ADeviceSwitchedAwayFromAComputerThatIsNotConnectedReturnsToTheHubBox) {
    Start(1);
    Start(2);
    Cable(3, false);
    Plug("1", "scanner");
    Tick();
    WriteAs(1, DeviceUsage(0), 0x67);  // assigned to computer 3, which is not connected
    Tick();
    ASSERT_TRUE(ShowsPort(computer(1), 2, 0));
    ASSERT_EQ(computer(1).doc().pcs[2].connected, 0);

    SwitchPort("1", 2);
    Tick();
    EXPECT_EQ(DeviceValue(0) & 0xF0, 0u) << "owner and R mark erased in the switch";
    EXPECT_EQ(DeviceValue(0) & 0x0F, 7u);
    for (int pc : {1, 2}) {
        SCOPED_TRACE(pc);
        EXPECT_FALSE(AnySlotShows(computer(pc), 0));
        EXPECT_EQ(computer(pc).port(0).state, 1);
    }
}



// A program started while a device on its own port still names an owner that is gone
// erases the owner and shows the device unassigned from the start. With its port number
// given on the command line no title step refills the model, so nothing later would take
// the device out of the gone computer's tile.
TEST_F(WorldTest, AProgramStartedBesideAnOwnerThatIsGoneShowsItsDeviceUnassigned) {
    Plug("1", "mouse");  // switched to computer 1
    SetDeviceValue(0, 0x62);
    Cable(3, false);
    WorldComputer& c = Start(1, {"0", "1"});
    ASSERT_EQ(c.frame().refreshTitle, 0);
    for (int tick = 0; tick < 3; ++tick) {
        SCOPED_TRACE(tick);
        EXPECT_EQ(DeviceValue(0), 0x02u);
        EXPECT_FALSE(AnySlotShows(c, 0));
        EXPECT_EQ(c.port(0).state, 1);
        EXPECT_EQ(c.port(0).pictureKey, "BMouse");
        Tick();
    }
}


// Computer 1 gives the camera to computer 3, and before computer 3 looks the camera is
// swapped for an ethernet adapter: the owner was given to the camera, and the adapter
// comes unassigned, in the hub box from computer 3's first look on.
TEST_F(WorldTest, ADeviceSwappedUnderAnOwnerJustGivenComesUnassigned) {
    Start(1);
    Start(3);
    Plug("2", "camera");
    Tick();
    ASSERT_EQ(DeviceValue(1), 0x08u);
    WriteAs(1, AssignUsage(1), 3);
    WriteAs(1, DeviceUsage(1), 0x68);
    Unplug("2");
    Plug("2", "ethernet");
    Tick({3});
    EXPECT_EQ(DeviceValue(1), 0x0Au);
    EXPECT_FALSE(AnySlotShows(computer(3), 1));
    EXPECT_EQ(computer(3).port(1).state, 1);
    Tick();
    for (int pc : {1, 3}) {
        SCOPED_TRACE(pc);
        EXPECT_EQ(DeviceValue(1), 0x0Au);
        EXPECT_FALSE(AnySlotShows(computer(pc), 1));
        EXPECT_EQ(computer(pc).port(1).state, 1);
        EXPECT_EQ(computer(pc).port(1).kind, 10);
    }
}

// A device that follows a press to a computer that is not connected is given to nobody,
// whichever step follows it: the selection pass of a computer that sees the press, or
// the resync of one that could not look meanwhile. Its owner is erased and it stands in
// the hub box everywhere.
struct FollowToAComputerAway {
    const char* name;
    std::uint32_t before;  // the mouse's value when the port is pressed
    bool resync;           // computer 1 follows by a resync
    bool goesAwayInTheSameTick;
};

class FollowedToAComputerAway : public WorldTest, public ::testing::WithParamInterface<FollowToAComputerAway> {};

TEST_P(FollowedToAComputerAway, TheDeviceStandsUnassignedInTheHubBox) {
    const FollowToAComputerAway& c = GetParam();
    Start(1);
    Start(2);
    Plug("1", "mouse");
    Tick();
    WriteAs(2, DeviceUsage(0), static_cast<std::int32_t>(c.before));
    Tick();
    ASSERT_EQ(DeviceValue(0), c.before);
    Cable(3, false);
    if (!c.goesAwayInTheSameTick) Tick();
    ASSERT_EQ(computer(1).doc().pcs[2].connected, c.goesAwayInTheSameTick ? 1 : 0);

    const auto unassigned = [&](std::initializer_list<int> pcs) {
        EXPECT_EQ(DeviceValue(0), 0x02u) << "no owner for a computer that is not connected";
        for (int pc : pcs) {
            SCOPED_TRACE(pc);
            EXPECT_FALSE(AnySlotShows(computer(pc), 0));
            EXPECT_EQ(computer(pc).port(0).state, 1);
            EXPECT_EQ(computer(pc).port(0).pictureKey, "BMouse");
        }
    };
    SwitchPort("1", 3);
    if (c.resync) computer(1).frame().resyncRequested = 1;
    Tick({1});
    {
        SCOPED_TRACE("the tick that follows");
        unassigned({1});
    }
    Tick();
    unassigned({1, 2});
    EXPECT_EQ(SwitchedTo(0), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FollowedToAComputerAway,
    ::testing::Values(FollowToAComputerAway{"FromItsOwnersTileBySelectionPass", 0x22, false, false},
                      FollowToAComputerAway{"FromItsOwnersTileByResync", 0x22, true, false},
                      FollowToAComputerAway{"FromTheHubBoxAsTheComputerGoes", 0x02, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
