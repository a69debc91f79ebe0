// The print-job watcher on a scripted spooler: what it publishes in spoolState, how it
// ends, and that only one runs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "platform/Backends.h"
#include "tests/monitor/FakeSpooler.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

template <class Condition>
bool Eventually(Condition condition, std::chrono::milliseconds limit = 2500ms) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return condition();
}

class PrintWatcherTest : public ::testing::Test {
protected:
    PrintWatcherTest() : spooler(queue), backends(zp::Backends{nullptr, nullptr, nullptr, &spooler}) {
        frame = std::make_unique<CMainFrame>(&app);
        app.words().watcherEnabled = 1;
    }
    ~PrintWatcherTest() override { app.spoolerThread().Stop(); }
    ProcessWords& words() { return app.words(); }

    FakeQueue queue;
    FakeSpooler spooler;
    std::atomic<std::int32_t> toldJobs{0};  // the spooler thread's last news of jobs
    zp::ScopedBackends backends;
    CSwitchApp app;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(PrintWatcherTest, QueuedJobsReadOneWhileTheyWait) {
    queue.jobs = 2;
    frame->StartPrintWatcher();
    EXPECT_EQ(words().watcherRunning, 1);
    ASSERT_TRUE(Eventually([&] { return words().spoolState == 1; }));
    // The queue is read again when its notification tells of a change.
    queue.jobs = 0;
    queue.Notify(zp::spool::kChangeDeleteJob);
    EXPECT_TRUE(Eventually([&] { return words().spoolState == 0; }));
}

TEST_F(PrintWatcherTest, ANotificationOtherThanADeletionReadsTwoForACycle) {
    frame->StartPrintWatcher();
    ASSERT_TRUE(Eventually([&] { return queue.watches == 1; }));
    queue.Notify(zp::spool::kChangeAddJob);
    ASSERT_TRUE(Eventually([&] { return words().spoolState == 2; }));
    EXPECT_TRUE(Eventually([&] { return words().spoolState == 0; }));
}

// Jobs on a default queue that does not print over USB cannot print on the switch.
TEST_F(PrintWatcherTest, AQueueThatDoesNotPrintOverUsbNeverSignals) {
    queue.overUsb = false;
    queue.jobs = 2;
    frame->StartPrintWatcher();
    ASSERT_TRUE(Eventually([&] { return queue.watches == 1; }));
    queue.Notify(zp::spool::kChangeAddJob);
    const auto end = Clock::now() + 1500ms;
    while (Clock::now() < end) {
        ASSERT_EQ(words().spoolState, 0);
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(frame->DefaultPrinterHasJobs(), 0);
    queue.overUsb = true;
    queue.Notify(zp::spool::kChangePrinter);
    EXPECT_TRUE(Eventually([&] { return words().spoolState == 2; }));
    EXPECT_TRUE(Eventually([&] { return words().spoolState == 1; }));
    EXPECT_EQ(frame->DefaultPrinterHasJobs(), 1);
}

TEST_F(PrintWatcherTest, OnlyDeletionsOnAnEmptyQueueLeaveZero) {
    frame->StartPrintWatcher();
    ASSERT_TRUE(Eventually([&] { return queue.watches == 1; }));
    queue.Notify(zp::spool::kChangeDeleteJob);
    queue.Notify(zp::spool::kChangeDeleteJob | zp::spool::kChangeSetJob);
    const auto end = Clock::now() + 2500ms;
    while (Clock::now() < end) {
        ASSERT_EQ(words().spoolState, 0);
        std::this_thread::sleep_for(5ms);
    }
    std::lock_guard guard(queue.lock);
    EXPECT_TRUE(queue.notices.empty());
}

TEST_F(PrintWatcherTest, DiscardedInformationIsFetchedAgainInFull) {
    frame->StartPrintWatcher();
    ASSERT_TRUE(Eventually([&] { return queue.watches == 1; }));
    queue.Notify(zp::spool::kChangeAddJob, true);
    ASSERT_TRUE(Eventually([&] { return words().spoolState == 2; }));
    EXPECT_EQ(queue.refreshes, 1);
}

TEST_F(PrintWatcherTest, OneWatcherAtATimeForTheDefaultOfTheMoment) {
    frame->StartPrintWatcher();
    frame->StartPrintWatcher();
    ASSERT_TRUE(Eventually([&] { return queue.watches == 1; }));
    ASSERT_TRUE(app.spoolerThread().Settle());
    EXPECT_EQ(queue.openings, 1);
    // Ended by watcherEnabled 0, then a new one may start.
    words().watcherEnabled = 0;
    ASSERT_TRUE(Eventually([&] { return words().watcherRunning == 0; }));
    EXPECT_EQ(queue.opened, 0);
    EXPECT_EQ(queue.watches, 0);
    words().watcherEnabled = 1;
    frame->StartPrintWatcher();
    EXPECT_TRUE(Eventually([&] { return queue.openings == 2; }));
}

TEST_F(PrintWatcherTest, NoDefaultPrinterOrNoNotificationMeansNoWatcher) {
    spooler.hasDefault = false;
    frame->StartPrintWatcher();
    EXPECT_TRUE(Eventually([&] { return words().watcherRunning == 0; }));
    EXPECT_EQ(queue.openings, 0);

    spooler.hasDefault = true;
    queue.watchFails = true;
    queue.jobs = 1;
    frame->StartPrintWatcher();
    ASSERT_TRUE(Eventually([&] { return words().watcherRunning == 0; }));
    EXPECT_EQ(words().spoolState, 0);
    EXPECT_EQ(queue.opened, 0);
}

// The window asks for the watcher only when its printers change: a default printer set
// after the watcher ended for want of one is followed all the same, and a job already
// waiting on it is told of.
TEST_F(PrintWatcherTest, ADefaultSetAfterTheWatcherEndedIsFollowed) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "print-watcher-settings";
    std::filesystem::create_directories(folder);
    spooler.settingsFile = (folder / "lpoptions").string();
    std::filesystem::remove(spooler.settingsFile);
    app.spoolerThread().Start(&spooler, [this](std::int32_t jobs) { toldJobs = jobs; });

    spooler.hasDefault = false;
    queue.jobs = 1;
    frame->StartPrintWatcher();
    ASSERT_TRUE(Eventually([&] { return words().watcherRunning == 0; }));
    ASSERT_TRUE(app.spoolerThread().Settle());
    EXPECT_EQ(queue.openings, 0);
    EXPECT_EQ(words().spoolState, 0);

    spooler.hasDefault = true;
    std::ofstream(spooler.settingsFile) << "Default Queue\n";
    ASSERT_TRUE(Eventually([&] { return queue.watches == 1; }));
    EXPECT_TRUE(Eventually([&] { return words().spoolState == 1; }));
    EXPECT_EQ(words().watcherRunning, 1);
    EXPECT_EQ(toldJobs, 1);
    std::filesystem::remove_all(folder);
}

TEST_F(PrintWatcherTest, ClosingEndsTheWatcherWithinASecond) {
    queue.jobs = 1;
    frame->StartPrintWatcher();
    ASSERT_TRUE(Eventually([&] { return words().spoolState == 1; }));
    const auto closed = Clock::now();
    // What closing the window does.
    words().appClosing = 1;
    app.spoolerThread().RequestStop();
    ASSERT_TRUE(Eventually([&] { return words().watcherRunning == 0; }, 1000ms));
    app.spoolerThread().Stop();
    // Woken, not waiting out its cycle.
    EXPECT_LT(Clock::now() - closed, 500ms);
    EXPECT_EQ(words().spoolState, 0);
    EXPECT_EQ(queue.opened, 0);
}

TEST_F(PrintWatcherTest, ResumingTouchesOnlyAPrinterWorkingOffline) {
    frame->ResumeDefaultPrinter();
    ASSERT_TRUE(app.spoolerThread().Settle());
    frame->ResumeDefaultPrinterEnum();
    ASSERT_TRUE(app.spoolerThread().Settle());
    EXPECT_EQ(queue.statusSets, 0);
    queue.attributes = zp::spool::kAttributeWorkOffline;
    frame->ResumeDefaultPrinter();
    ASSERT_TRUE(app.spoolerThread().Settle());
    EXPECT_EQ(queue.statusSets, 1);
    EXPECT_EQ(queue.attributes, 0u);
    queue.attributes = zp::spool::kAttributeWorkOffline;
    frame->ResumeDefaultPrinterEnum();
    ASSERT_TRUE(app.spoolerThread().Settle());
    EXPECT_EQ(queue.statusSets, 2);
    EXPECT_EQ(queue.opened, 0);
}

TEST_F(PrintWatcherTest, JobCountOfNoPrinterIsASuccessWithoutCount) {
    std::optional<std::int32_t> count = 5;
    EXPECT_TRUE(CMainFrame::ReadJobCount(nullptr, count));
    EXPECT_FALSE(count.has_value());
    queue.jobs = 3;
    FakePrinter printer(queue);
    EXPECT_TRUE(CMainFrame::ReadJobCount(&printer, count));
    EXPECT_EQ(count, 3);
}

// The window reads what the spooler thread last saw; asking has it follow the queue,
// and a job change is read again when the queue's notification tells of it.
TEST_F(PrintWatcherTest, TheJobCountIsWhatTheThreadLastSaw) {
    queue.jobs = 3;
    frame->DefaultPrinterHasJobs();  // asks the thread to follow; it may not have looked yet
    ASSERT_TRUE(app.spoolerThread().Settle());
    EXPECT_EQ(frame->DefaultPrinterHasJobs(), 1);
    queue.jobs = 0;
    ASSERT_TRUE(app.spoolerThread().Settle());
    EXPECT_EQ(frame->DefaultPrinterHasJobs(), 1);  // nothing told of the change
    queue.Notify(zp::spool::kChangeDeleteJob);
    ASSERT_TRUE(app.spoolerThread().Settle());
    EXPECT_EQ(frame->DefaultPrinterHasJobs(), 0);
}

// A spooler out of reach is asked again after a rest that doubles, not every cycle.
TEST_F(PrintWatcherTest, AnUnreachableSpoolerIsAskedAgainAfterARestThatDoubles) {
    spooler.reachable = false;
    frame->StartPrintWatcher();
    std::this_thread::sleep_for(3500ms);  // reads at 0, 1 and 3 s; the next at 7 s
    EXPECT_GE(spooler.defaultReads, 2);
    EXPECT_LE(spooler.defaultReads, 3);
    EXPECT_EQ(words().watcherRunning, 1);  // still trying
    spooler.reachable = true;
    EXPECT_TRUE(Eventually([&] { return queue.watches == 1; }, 5000ms));
}

// A local server whose socket is not there is not asked at all; settings that name a
// server elsewhere have it asked at once, not after the long wait for the socket.
TEST_F(PrintWatcherTest, ALocalServerWithoutItsSocketIsNotAskedUntilAnotherServerIsNamed) {
    char pattern[] = "/tmp/zpnoserver.XXXXXX";
    ASSERT_TRUE(::mkdtemp(pattern));
    const std::filesystem::path folder(pattern);
    spooler.settingsFile = (folder / "client.conf").string();
    spooler.SetServerSocket((folder / "run/cups.sock").string());
    frame->StartPrintWatcher();
    ASSERT_TRUE(app.spoolerThread().Settle());
    EXPECT_EQ(spooler.defaultReads, 0);
    EXPECT_EQ(queue.openings, 0);

    spooler.SetServerSocket("");
    std::ofstream(folder / "client.conf") << "ServerName printhost\n";
    EXPECT_TRUE(Eventually([&] { return queue.watches == 1; }));
    app.spoolerThread().Stop();
    std::filesystem::remove_all(folder);
}

}  // namespace
