// What reaches the monitor besides its timer: device changes through the Qt event loop,
// the spooler's status message, a display change, and the tick's own print claim and
// tip ageing.
#include "WorldFixture.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>

#include "monitor/WindowMessages.h"
#include "view/CUSBView.h"

namespace {

// Runs the event loop until done() or two seconds have passed.
bool SpinUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

TEST_F(WorldTest, ASimulatedCableOutAndInReachesTheMonitorThroughTheEventLoop) {
    WorldComputer& c = Start(1, {}, true);
    Plug("1", "scanner");
    Tick();
    Cable(1, false);
    EXPECT_TRUE(SpinUntil([&] { return c.frame().removalHandled == 1; })) << "no device change arrived";
    EXPECT_EQ(c.frame().notConnected, 1);
    EXPECT_FALSE(c.frame().TimerRunning());

    Cable(1, true);
    EXPECT_TRUE(SpinUntil([&] { return c.frame().TimerRunning(); })) << "the switch was not admitted again";
    EXPECT_EQ(c.frame().removalHandled, 0);
    c.frame().StopTimer();  // the ticks stay in the test's hands
    Tick();
    EXPECT_EQ(c.port(0).pictureKey, "BScanner");
}

// The default printer on port 1 is switched to computer 2 while computer 1 has a job
// queued for it: the spooler's message, or the watcher's signal at the next tick, has
// the port switched here.
struct ClaimCase {
    const char* name;
    std::function<void(WorldComputer&)> signal;
    bool claims;
};

class PrintClaim : public WorldTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(PrintClaim, AJobForTheDefaultPrinterClaimsItsPort) {
    WorldComputer& c = Start(1);
    Plug("1", "printer");
    Tick();
    Tick();
    ASSERT_EQ(DeviceValue(0), 12u);
    SwitchPort("1", 2);
    Tick();
    // The queue that plugging the printer installed on computer 1.
    std::string queue;
    const zp::sim::World now = world_.Load();
    for (const zp::sim::Printer& p : now.computers[0].printers) {
        if (p.switchPort == "1") queue = p.name;
    }
    ASSERT_FALSE(queue.empty());
    ASSERT_TRUE(world_.Edit([&](zp::sim::World& w, std::string& e) { return zp::sim::QueuePrintJob(w, 1, queue, "letter", e); }));

    // What the spooler thread saw of the queue is what the window goes by.
    c.frame().DefaultPrinterHasJobs();
    ASSERT_TRUE(c.app->spoolerThread().Settle());
    const std::size_t handles = zp::OpenHandleCount();
    GetParam().signal(c);
    EXPECT_EQ(zp::OpenHandleCount(), handles);
    EXPECT_EQ(SwitchedTo(0), GetParam().claims ? 1 : 2);
    EXPECT_EQ(c.frame().claimCount, GetParam().claims ? 1 : 0);
    EXPECT_EQ(DeviceValue(0), 12u);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, PrintClaim,
    ::testing::Values(
        ClaimCase{"SpoolerStatusWithJobsLeft", [](WorldComputer& c) { c.frame().WindowProc(WM_SPOOLERSTATUS, 0, 1); }, true},
        ClaimCase{"SpoolerStatusWithNoJobsLeft", [](WorldComputer& c) { c.frame().WindowProc(WM_SPOOLERSTATUS, 0, 0); }, false},
        ClaimCase{"WatcherSignalAtTheTick",
                  [](WorldComputer& c) {
                      c.app->words().spoolState = 1;
                      c.frame().OnTimer(CMainFrame::kMonitorTimerId);
                  },
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldTest, AComputerThatConnectsGetsTheDefaultPrinterMark) {
    Cable(2, false);
    Start(1);
    Plug("1", "printer");
    Tick();
    Tick();
    ASSERT_EQ(computer(1).frame().defaultPrinterPortActive, 1);
    ASSERT_EQ(computer(1).slot(1, 0).portIndex, -1) << "computer 2 is not connected";
    Cable(2, true);
    Tick();
    EXPECT_EQ(computer(1).doc().pcs[1].connected, 1);
    EXPECT_EQ(computer(1).slot(1, 0).portIndex, 0);
    EXPECT_EQ(computer(1).slot(1, 0).defaultPrinter, 1);
}

TEST_F(WorldTest, TheDeviceTipGoesOnTheSixthTick) {
    WorldComputer& c = Start(1);
    CUSBView& view = *c.app->activeView();
    view.tipShown = 1;
    view.tipText = "USB Printer";
    for (int tick = 1; tick <= 5; ++tick) {
        Tick();
        EXPECT_EQ(view.tipShown, 1) << tick;
    }
    Tick();
    EXPECT_EQ(view.tipShown, 0);
    EXPECT_EQ(c.app->words().tipTicks, 0);
}

TEST_F(WorldTest, ADisplayChangePlacesAMinimisedWindowAgainAndLeavesItMinimised) {
    WorldComputer& c = Start(1);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    c.frame().showMinimized();
    c.frame().WindowProc(WM_DISPLAYCHANGE, 32, DisplayChangeParam(screen.width(), screen.height()));
    EXPECT_TRUE(c.frame().isMinimized());
    EXPECT_EQ(c.frame().screenWidth, screen.width());
    EXPECT_EQ(c.frame().screenHeight, screen.height());
    EXPECT_EQ(c.frame().size(), CMainFrame::MainWindowGeometry(screen, 0).size());
}

}  // namespace
