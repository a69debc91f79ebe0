// The window for a switch behind a downstream port: started as our own program with the
// three arguments, or brought forward when it runs already.
#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include "app/AppFixture.h"
#include "app/CMainFrame.h"
#include "model/CUSBDoc.h"
#include "platform/ui/SingleInstance.h"
#include "tests/view/LaunchedWindows.h"

namespace {

class CascadeWindow : public AppFixture {};

TEST_F(CascadeWindow, StartsOurOwnProgramOneLevelDeeper) {
    Start({"1", "3", "1,3"});
    ASSERT_TRUE(started);
    // Level 1 becomes 2, and port index 0 adds ",2,2" to the path "1,3".
    app->document()->OpenCascadeWindow(*app, 0);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].program, QCoreApplication::applicationFilePath().toStdString());
    // An absolute path keeps the start independent of the current directory.
    EXPECT_TRUE(QFileInfo(QString::fromStdString(launches[0].program)).isAbsolute());
    EXPECT_EQ(launches[0].arguments, (std::vector<std::string>{"2", "3", "1,3,2,2"}));
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(app->mainFrame()->TimerRunning());
}

TEST_F(CascadeWindow, AStartThatFailsOrCannotBeWrittenShowsTheMessage) {
    Start({"9", "3", "1,3"});  // level 10 would not fit
    ASSERT_TRUE(started);
    // The launch is refused while its arguments are being built, so the launcher is never called,
    // yet the user sees the same message as for a failed start.
    app->document()->OpenCascadeWindow(*app, 1);
    EXPECT_TRUE(launches.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Failed in Creating Process");
    EXPECT_EQ(messages[0].caption, "USB Zellport");
    EXPECT_EQ(messages[0].type, 0x10u);
    EXPECT_TRUE(app->mainFrame()->TimerRunning());
}

TEST_F(CascadeWindow, AFailedStartShowsTheMessageAndTheTimerRunsAgain) {
    Start();
    ASSERT_TRUE(started);
    // Starts as true so that the check below also fails if the launcher is never called. The timer
    // can only be sampled inside the launcher, because it is running again once OpenCascadeWindow
    // returns.
    bool timerWhileStarting = true;
    app->launchProcess = [&](const std::string&, const std::vector<std::string>&) {
        timerWhileStarting = app->mainFrame()->TimerRunning();
        return false;
    };
    app->document()->OpenCascadeWindow(*app, 1);
    EXPECT_FALSE(timerWhileStarting);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Failed in Creating Process");
    EXPECT_EQ(messages[0].type, 0x10u);
    EXPECT_TRUE(app->mainFrame()->TimerRunning());
}

// The started window is a real second program; a second request for the same switch
// brings it forward instead of starting another.
TEST_F(CascadeWindow, ASecondRequestRaisesTheRunningWindow) {
    Start();
    ASSERT_TRUE(started);
    app->pcPortNo = 2;
    LaunchedWindows windows;
    // Replaces the launcher to start the real program, because the path it is handed belongs to
    // the running test executable. It has to record the launch itself for the counts below.
    app->launchProcess = [&](const std::string&, const std::vector<std::string>& arguments) {
        launches.push_back({ZELLPORT_BINARY, arguments});
        return windows.Start(ZELLPORT_BINARY, arguments);
    };
    app->document()->OpenCascadeWindow(*app, 2);
    ASSERT_EQ(launches.size(), 1u);
    ASSERT_EQ(windows.pids.size(), 1u);
    // The identity is the window class of the launch: port index 2 at the top level gives the path
    // "1,4", hence "Zellport1,4".
    const std::string socket =
        zp::ui::SingleInstance::SocketPath(zp::ui::SingleInstance::Identity("Zellport1,4", app->instanceScope));
    // Waits up to 5 seconds, 200 times 25 ms, for the other process to create its socket. The
    // second request must not come earlier, as the running window is found through it.
    for (int i = 0; i < 200 && !QFileInfo::exists(QString::fromStdString(socket)); ++i) QThread::msleep(25);
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(socket))) << "the started window never came up";

    app->document()->OpenCascadeWindow(*app, 2);
    EXPECT_EQ(launches.size(), 1u) << "no second process";
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(windows.Running(0)) << "the first window still runs";
    // Another inner switch is another window.
    app->launchProcess = [&](const std::string& program, const std::vector<std::string>& arguments) {
        launches.push_back({program, arguments});
        return true;
    };
    app->document()->OpenCascadeWindow(*app, 1);
    ASSERT_EQ(launches.size(), 2u);
    // Port index 1 gives the path "1,3", which differs from the running window's "1,4", so a
    // launch is made. The middle argument is the pcPortNo set above.
    EXPECT_EQ(launches[1].arguments, (std::vector<std::string>{"1", "2", "1,3"}));
}

}  // namespace
