// One instance per window class, across real processes of the program.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <signal.h>

#include <filesystem>

#include "app/AppFixture.h"
#include "app/CMainFrame.h"
#include "platform/ui/SingleInstance.h"

namespace {

class SingleInstance : public AppFixture {
protected:
    void TearDown() override {
        for (auto& p : others) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        AppFixture::TearDown();
    }

    QProcess& Launch(const QStringList& arguments) {
        others.push_back(std::make_unique<QProcess>());
        QProcess& p = *others.back();
        p.setWorkingDirectory(QString::fromStdString(dir.string()));
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(ZELLPORT_BINARY), arguments);
        EXPECT_TRUE(p.waitForStarted(5000));
        return p;
    }

    // Keeps this process's event loop turning (the first instance answers from it).
    static bool WaitFor(const std::function<bool()>& done, int timeoutMs = 10000) {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > timeoutMs) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    static bool Listening(const std::string& windowClass) {
        return std::filesystem::exists(zp::ui::SingleInstance::SocketPath(windowClass));
    }

    std::vector<std::unique_ptr<QProcess>> others;
};

TEST_F(SingleInstance, SecondPlainStartRaisesTheFirstAndEnds) {
    Start();
    ASSERT_TRUE(started);
    CMainFrame* frame = app->mainFrame();
    frame->showMinimized();
    ASSERT_TRUE(frame->isMinimized());

    QProcess& second = Launch({});
    ASSERT_TRUE(WaitFor([&] { return second.state() == QProcess::NotRunning; }));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(frame->isMinimized()) << "the first window was brought back";
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(std::filesystem::exists(dir / "Zellport.ini")) << "the second start wrote nothing";
}

TEST_F(SingleInstance, TwoProgramsSameClassOnlyTheFirstStays) {
    QProcess& first = Launch({});
    ASSERT_TRUE(WaitFor([] { return Listening("Zellport"); }));
    QProcess& second = Launch({});
    ASSERT_TRUE(WaitFor([&] { return second.state() == QProcess::NotRunning; }));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(SingleInstance, DifferentHubPathsRunSideBySide) {
    Start();
    ASSERT_TRUE(started);
    CMainFrame* frame = app->mainFrame();
    frame->showMinimized();

    QProcess& cascaded = Launch({"1", "2", "1,4"});
    ASSERT_TRUE(WaitFor([] { return Listening("Zellport1,4"); }));
    // Give a wrongly raising start the time it would need to end.
    WaitFor([&] { return cascaded.state() == QProcess::NotRunning; }, 1000);
    EXPECT_EQ(cascaded.state(), QProcess::Running);
    EXPECT_TRUE(frame->isMinimized()) << "nobody asked this window to come forward";
}

TEST_F(SingleInstance, StartsAtTheSameMomentLeaveExactlyOne) {
    std::vector<QProcess*> starts;
    for (int i = 0; i < 6; ++i) starts.push_back(&Launch({}));
    auto ended = [&] {
        int n = 0;
        for (QProcess* p : starts) n += p->state() == QProcess::NotRunning;
        return n;
    };
    ASSERT_TRUE(WaitFor([&] { return ended() == 5; }, 20000));
    WaitFor([&] { return ended() > 5; }, 500);
    EXPECT_EQ(ended(), 5);
    for (QProcess* p : starts) {
        if (p->state() == QProcess::NotRunning) {
            EXPECT_EQ(p->exitCode(), 0);
        }
    }
}

// The first instance is still starting (here: its event loop is not turned while the
// second start runs); the second reaches it, ends quietly, and the first comes forward
// once its loop runs.
TEST_F(SingleInstance, StartWhileTheFirstIsStillStartingEndsQuietly) {
    Start();
    ASSERT_TRUE(started);
    CMainFrame* frame = app->mainFrame();
    frame->showMinimized();

    QProcess& second = Launch({});
    // Waits without turning this process's event loop.
    ASSERT_TRUE(second.waitForFinished(15000)) << "the second start is stuck (a message box?)";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(frame->isMinimized());
    ASSERT_TRUE(WaitFor([&] { return !frame->isMinimized(); }, 5000)) << "the waiting request was served";
}

TEST_F(SingleInstance, StartWhileTheFirstIsStoppedShowsNoMessage) {
    QProcess& first = Launch({});
    ASSERT_TRUE(WaitFor([] { return Listening("Zellport"); }));
    ::kill(static_cast<pid_t>(first.processId()), SIGSTOP);
    Start();
    ::kill(static_cast<pid_t>(first.processId()), SIGCONT);
    EXPECT_FALSE(started);
    EXPECT_TRUE(messages.empty()) << messages.front().text;
    // The first serves the request it finds waiting, with its asker gone.
    WaitFor([&] { return first.state() != QProcess::Running; }, 1000);
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(SingleInstance, StaleSocketOfADeadFirstIsTakenOver) {
    QProcess& first = Launch({});
    ASSERT_TRUE(WaitFor([] { return Listening("Zellport"); }));
    first.kill();  // leaves its socket and lock file behind
    first.waitForFinished(5000);
    ASSERT_TRUE(Listening("Zellport"));
    Start();
    EXPECT_TRUE(started);
    EXPECT_TRUE(messages.empty());
}

}  // namespace

namespace {

// Several simulated computers in one process: the scope, not the environment, tells the
// instances apart (a second start of the same scope is a second process, tested above).
TEST_F(SingleInstance, ScopesSeparateAppsInOneProcess) {
    app = std::make_unique<CSwitchApp>(QStringList{});
    app->instanceScope = "sim:/world.json:1";
    Record(*app);
    ASSERT_TRUE(app->InitInstance());

    CSwitchApp second(QStringList{});
    second.instanceScope = "sim:/world.json:2";
    Record(second);
    EXPECT_TRUE(second.InitInstance());
    second.ExitInstance();
    EXPECT_TRUE(messages.empty());
}

}  // namespace

namespace {

// Asking a running instance to come forward never takes the identity, even for a moment:
// with none running, the next claim is the first; with one running, it is asked and stays
// the instance.
TEST_F(SingleInstance, RaisingARunningInstanceNeverClaimsItsIdentity) {
    const std::string identity = zp::ui::SingleInstance::Identity("ZellportRaiseOnly", "test:raise");
    EXPECT_FALSE(zp::ui::SingleInstance::RaiseRunning(identity));
    EXPECT_FALSE(Listening(identity)) << "nothing listens after asking nobody";

    zp::ui::SingleInstance first(identity);
    int raised = 0;
    first.onRaise = [&] { ++raised; };
    ASSERT_EQ(first.Claim(), zp::ui::SingleInstance::Outcome::First);
    EXPECT_TRUE(zp::ui::SingleInstance::RaiseRunning(identity));
    EXPECT_TRUE(WaitFor([&] { return raised == 1; })) << "the running instance was asked";
    zp::ui::SingleInstance later(identity);
    EXPECT_EQ(later.Claim(), zp::ui::SingleInstance::Outcome::RaisedOther) << "it is still the instance";
    first.Release();
    zp::ui::SingleInstance next(identity);
    EXPECT_EQ(next.Claim(), zp::ui::SingleInstance::Outcome::First);
}

}  // namespace
