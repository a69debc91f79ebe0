// Print jobs follow the default USB printer: a job waiting on one computer brings the
// printer's port to it, through the watcher thread, the job count or the spooler-status
// message.
#include <QCoreApplication>

#include <chrono>
#include <thread>

#include "monitor/WindowMessages.h"
#include "sim/PrintJobs.h"
#include "world/WorldFixture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kQueue = "Tessaly Laser 1220";

class PrintJobWorld : public WorldTest {
protected:
    // Two computers, one printer on port 1 (index 0) switched to computer 1, both
    // programs started. Computer 2's default printer is the printer's queue (as it
    // became when the printer was once switched there); computer 1's becomes it now.
    void SetUp() override {
        Plug("1", "printer");
        ASSERT_TRUE(world_.Edit([](zp::sim::World& w, std::string&) {
            w.printMs = 300;
            for (zp::sim::Printer& p : w.computer(2)->printers) p.isDefault = p.name == kQueue;
            return true;
        }));
        Start(1);
        Start(2);
        // The first ticks after start-up look at the default printer once more.
        Tick();
    }
    void Print(int pc) {
        ASSERT_TRUE(world_.Edit([&](zp::sim::World& w, std::string& e) {
            return zp::sim::QueuePrintJob(w, pc, kQueue, "letter", e);
        }));
    }
    std::size_t Jobs(int pc) const {
        const zp::sim::World w = world_.Load();
        for (const zp::sim::Printer& p : w.computer(pc)->printers)
            if (p.name == kQueue) return p.jobs.size();
        return 0;
    }
    ProcessWords& words(int pc) { return computer(pc).app->words(); }
    bool SignalledOn(int pc, std::chrono::milliseconds limit = 2500ms) {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            const int s = words(pc).spoolState;
            if (s == 1 || s == 2) return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
    // Ends computer pc's watcher, so that spoolState is the test's to set.
    void StopWatcher(int pc) {
        words(pc).watcherEnabled = 0;
        ASSERT_TRUE(computer(pc).app->spoolerThread().Settle());
        ASSERT_EQ(words(pc).watcherRunning, 0);
        words(pc).watcherEnabled = 1;
    }
};

TEST_F(PrintJobWorld, AJobOnComputerTwoBringsThePrinterThereAndPrints) {
    ASSERT_EQ(computer(2).frame().defaultPrinterPort, 0);
    ASSERT_EQ(words(2).watcherRunning, 1);
    ASSERT_EQ(SwitchedTo(0), 1);
    Print(2);
    ASSERT_TRUE(SignalledOn(2));
    // Within two ticks: claimed for computer 2 and printed there.
    int ticks = 0;
    int claims = 0;
    const auto printed = [&] { return SwitchedTo(0) == 2 && Jobs(2) == 0; };
    while (!printed() && ticks < 2) {
        Tick({2});
        ++ticks;
        claims += computer(2).frame().claimCount;
        if (SwitchedTo(0) == 2) std::this_thread::sleep_for(400ms);  // the printer's 300 ms
    }
    EXPECT_TRUE(printed()) << "after " << ticks << " ticks";
    EXPECT_EQ(claims, 1);
    EXPECT_EQ(computer(2).frame().claimRetry, 0);
    // The watcher on computer 1 saw nothing of its own.
    EXPECT_EQ(Jobs(1), 0u);
}

// Computer 2's default is the file queue: its job cannot print on the switch, so the
// printer stays with computer 1.
TEST_F(PrintJobWorld, AJobOnADefaultQueueThatIsNoSwitchPrinterClaimsNothing) {
    StopWatcher(2);
    ASSERT_TRUE(world_.Edit([](zp::sim::World& w, std::string& e) {
        for (zp::sim::Printer& p : w.computer(2)->printers) p.isDefault = p.name == "Office Laser";
        return zp::sim::QueuePrintJob(w, 2, "Office Laser", "memo", e);
    }));
    {
        auto scope = computer(2).app->EnterBackends();
        computer(2).frame().StartPrintWatcher();
    }
    ASSERT_EQ(words(2).watcherRunning, 1);
    EXPECT_FALSE(SignalledOn(2, 1500ms));
    computer(2).frame().WindowProc(WM_SPOOLERSTATUS, 0, 1);
    Tick({2});
    Tick({2});
    EXPECT_EQ(SwitchedTo(0), 1);
    EXPECT_EQ(computer(2).frame().claimCount, 0);
}

TEST_F(PrintJobWorld, ABusyPrinterIsRetriedEveryTickUntilItIsFree) {
    StopWatcher(2);
    Print(2);
    ASSERT_TRUE(world_.Edit([](zp::sim::World& w, std::string& e) { return zp::sim::SetBusy(w, "1", true, e); }));
    for (int i = 0; i < 3; ++i) {
        words(2).spoolState = 1;
        Tick({2});
        EXPECT_EQ(SwitchedTo(0), 1);
        EXPECT_EQ(computer(2).frame().claimRetry, 1);
    }
    ASSERT_TRUE(world_.Edit([](zp::sim::World& w, std::string& e) { return zp::sim::SetBusy(w, "1", false, e); }));
    // The watcher's word read between two cycles is 0; the retry still needs a signal.
    words(2).spoolState = 2;
    Tick({2});
    EXPECT_EQ(SwitchedTo(0), 2);
    EXPECT_EQ(computer(2).frame().claimRetry, 0);
}

TEST_F(PrintJobWorld, AClaimForAPortAlreadyHereSendsNothing) {
    SwitchPort("1", 2);
    Tick({2});
    StopWatcher(2);
    words(2).spoolState = 0;
    const std::uint64_t before = Changes();
    Tick({2});
    const std::uint64_t quiet = Changes() - before;
    words(2).spoolState = 1;
    Tick({2});
    EXPECT_EQ(Changes() - before - quiet, quiet);
    EXPECT_EQ(SwitchedTo(0), 2);
    EXPECT_EQ(computer(2).frame().claimRetry, 0);
}

// The older families read the job count instead of running a watcher.
TEST_F(PrintJobWorld, OlderFamiliesClaimFromTheJobCount) {
    StopWatcher(2);
    computer(2).app->osFamily = 10;
    words(2).spoolState = 0;
    Print(2);
    // The job count is what the spooler thread saw.
    computer(2).frame().DefaultPrinterHasJobs();
    ASSERT_TRUE(computer(2).app->spoolerThread().Settle());
    // The watcher's signal means nothing to them ...
    words(2).spoolState = 1;
    Tick({2});
    EXPECT_EQ(SwitchedTo(0), 1);
    // ... a retry reads the queue.
    words(2).spoolState = 0;
    computer(2).frame().claimRetry = 1;
    Tick({2});
    EXPECT_EQ(SwitchedTo(0), 2);
    EXPECT_EQ(computer(2).frame().claimCount, 1);
}

TEST_F(PrintJobWorld, TheSpoolerStatusMessageClaimsOnlyWithJobsLeft) {
    StopWatcher(2);
    Print(2);
    computer(2).frame().DefaultPrinterHasJobs();  // the queue is followed
    ASSERT_TRUE(computer(2).app->spoolerThread().Settle());
    const std::uint64_t before = Changes();
    computer(2).frame().WindowProc(WM_SPOOLERSTATUS, 0, 0);
    EXPECT_EQ(Changes(), before);
    EXPECT_EQ(SwitchedTo(0), 1);

    // The spooler thread sends it through the event loop when the queue changes, with
    // the jobs left.
    Print(2);
    const auto end = Clock::now() + 3000ms;
    while (SwitchedTo(0) != 2 && Clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(SwitchedTo(0), 2);
}

TEST_F(PrintJobWorld, ClosingTheWindowEndsTheWatcherWithinASecond) {
    ASSERT_EQ(words(1).watcherRunning, 1);
    const auto closed = Clock::now();
    computer(1).frame().close();
    EXPECT_EQ(words(1).appClosing, 1);
    while (words(1).watcherRunning != 0 && Clock::now() - closed < 1000ms) std::this_thread::sleep_for(5ms);
    EXPECT_EQ(words(1).watcherRunning, 0);
    computer(1).app->spoolerThread().Stop();
    EXPECT_LT(Clock::now() - closed, 1000ms);
}

// The system default printer of computer 2 changes while the program runs, to another
// queue of the switch's printer: a job on the new default still brings the port there.
TEST_F(PrintJobWorld, AJobOnANewSystemDefaultStillClaims) {
    constexpr const char* kSecondQueue = "Tessaly Laser 1220 (draft)";
    ASSERT_TRUE(world_.Edit([&](zp::sim::World& w, std::string&) {
        std::vector<zp::sim::Printer>& printers = w.computer(2)->printers;
        zp::sim::Printer second;
        for (const zp::sim::Printer& p : printers) {
            if (p.name == kQueue) second = p;
        }
        if (second.name.empty()) return false;
        second.name = kSecondQueue;
        second.jobs.clear();
        for (zp::sim::Printer& p : printers) p.isDefault = false;
        second.isDefault = true;
        printers.push_back(second);
        return true;
    }));
    ASSERT_TRUE(computer(2).app->spoolerThread().Settle());
    Tick({2});
    ASSERT_TRUE(computer(2).app->spoolerThread().Settle());
    ASSERT_TRUE(world_.Edit([&](zp::sim::World& w, std::string& e) {
        return zp::sim::QueuePrintJob(w, 2, kSecondQueue, "letter", e);
    }));
    ASSERT_TRUE(SignalledOn(2)) << "the watcher still follows the old default";
    Tick({2});
    EXPECT_EQ(SwitchedTo(0), 2);
}

}  // namespace
