// The single printer on the switch becomes the default USB printer on every computer
// over two ticks and stays so; a second printer withdraws the automatic choice.
#include "WorldFixture.h"

namespace {

void ExpectDefaultPrinterOn(const WorldComputer& c, int port) {
    EXPECT_EQ(c.frame().defaultPrinterPortActive, 1);
    EXPECT_EQ(c.frame().defaultPrinterPort, port);
    EXPECT_EQ(c.port(port).defaultPrinter, 1);
    EXPECT_EQ(c.port(port).state, 2);
    EXPECT_EQ(c.app->words().watcherEnabled, 1);
    for (int pc = 0; pc < 4; ++pc) {
        if (c.doc().pcs[pc].connected == 0) continue;
        EXPECT_EQ(c.slot(pc, port).portIndex, port) << "tile " << pc;
        EXPECT_EQ(c.slot(pc, port).defaultPrinter, 1) << "tile " << pc;
    }
}

TEST_F(WorldTest, TheSinglePrinterBecomesTheDefaultEverywhereAndStays) {
    Start(1);
    Start(2);
    Plug("1", "printer");

    Tick();
    // Computer 1 identified a plain printer and the default-printer choice published 12.
    EXPECT_EQ(DeviceValue(0), 12u);
    EXPECT_EQ(computer(1).app->portKind[0], 9);
    ExpectDefaultPrinterOn(computer(2), 0);
    EXPECT_EQ(computer(2).app->portKind[0], 12);

    Tick();
    EXPECT_EQ(computer(1).app->portKind[0], 12);
    for (int pc : {1, 2}) {
        SCOPED_TRACE(pc);
        ExpectDefaultPrinterOn(computer(pc), 0);
    }

    // Stable: a further tick writes nothing but the probes and changes no picture.
    const std::uint64_t before = Changes();
    const CUSBDoc shown1 = computer(1).doc();
    Tick();
    EXPECT_EQ(Changes(), before + 2);
    EXPECT_EQ(DeviceValue(0), 12u);
    for (int pc = 0; pc < 4; ++pc) EXPECT_EQ(computer(1).slot(pc, 0).portIndex, shown1.pcs[pc].slots[0].portIndex);

    // A later switch to computer 2 leaves the default printer's value alone.
    SwitchPort("1", 2);
    Tick();
    Tick();
    EXPECT_EQ(DeviceValue(0), 12u);
    for (int pc : {1, 2}) ExpectDefaultPrinterOn(computer(pc), 0);
}

TEST_F(WorldTest, ASecondPrinterWithdrawsTheAutomaticDefault) {
    Start(1);
    Start(2);
    Plug("1", "printer");
    Tick();
    Tick();
    ASSERT_EQ(DeviceValue(0), 12u);

    Plug("2", "printer-inkjet");
    Tick();
    Tick();
    EXPECT_EQ(DeviceValue(0), 9u);
    EXPECT_EQ(DeviceValue(1), 9u);
    for (int pc : {1, 2}) {
        SCOPED_TRACE(pc);
        const WorldComputer& c = computer(pc);
        EXPECT_EQ(c.frame().defaultPrinterPortActive, 0);
        EXPECT_EQ(c.frame().defaultPrinterPort, -1);
        EXPECT_EQ(c.port(0).defaultPrinter, 0);
        EXPECT_EQ(c.port(0).state, 1);
        for (int tile = 0; tile < 4; ++tile) EXPECT_EQ(c.slot(tile, 0).portIndex, -1);
    }
}

}  // namespace
