// One instance per window class, across real processes of the program.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include <filesystem>
#include <optional>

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

    QProcess& Launch(const QStringList& arguments, rlim_t descriptorLimit = 0) {
        others.push_back(std::make_unique<QProcess>());
        QProcess& p = *others.back();
        if (descriptorLimit != 0) {
            p.setChildProcessModifier([descriptorLimit] {
                const rlimit limit{descriptorLimit, descriptorLimit};
                ::setrlimit(RLIMIT_NOFILE, &limit);
            });
        }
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

// A raw connection to an instance's socket, as any process of this user can make one;
// -1 when nothing listens there.
int ConnectTo(const std::string& path) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
        const int error = errno;
        ::close(fd);
        if (error != EAGAIN) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // its backlog is full for a moment
    }
    return -1;
}

// Waits up to timeoutMs for fd to become readable (or closed); what it read, "" at its end.
std::optional<std::string> ReadWithin(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return std::nullopt;
    char buffer[64];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

// Whether the instance at path answers a raise, at the first request or within a few
// seconds.
bool AnswersRaise(const std::string& path, bool atOnce = false) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (bool first = true; first || (!atOnce && std::chrono::steady_clock::now() < end); first = false) {
        const int fd = ConnectTo(path);
        if (fd < 0) return false;
        std::optional<std::string> answer;
        if (::send(fd, "raise\n", 6, MSG_NOSIGNAL) == 6) answer = ReadWithin(fd, 2000);
        ::close(fd);
        if (answer == "ok\n") return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

std::size_t OpenDescriptorsOf(qint64 pid) {
    std::error_code error;
    std::size_t count = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        ++count;
    return count;
}

std::size_t ResidentKiBOf(qint64 pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6));
    }
    return 0;
}

// A process of this user that holds connections open with half a line sent, or sends
// requests for ever without reading the answers, cannot take the instance away: it keeps
// few descriptors and little memory, cuts such clients off and stays raisable. The instance
// runs with a low descriptor limit, so that holding every connection would exhaust it;
// and whatever stops it listening, it listens again.
TEST_F(SingleInstance, ConnectionFloodLeavesTheInstanceRaisable) {
    QProcess& first = Launch({}, 256);
    ASSERT_TRUE(WaitFor([] { return Listening("Zellport"); }));
    const std::string path = zp::ui::SingleInstance::SocketPath("Zellport");
    ASSERT_TRUE(AnswersRaise(path)) << "the instance answers before any flood";
    // One request per connection: the answer, then the end.
    const int twice = ConnectTo(path);
    ASSERT_GE(twice, 0);
    ASSERT_EQ(::send(twice, "raise\nraise\n", 12, MSG_NOSIGNAL), 12);
    std::string answers;
    while (std::optional<std::string> more = ReadWithin(twice, 5000)) {
        if (more->empty()) break;
        answers += *more;
    }
    ::close(twice);
    EXPECT_EQ(answers, "ok\n");

    const std::size_t descriptorsBefore = OpenDescriptorsOf(first.processId());
    const std::size_t residentBefore = ResidentKiBOf(first.processId());

    std::vector<int> idle;
    for (int i = 0; i < 600; ++i) {
        const int fd = ConnectTo(path);
        if (fd < 0) break;
        ::send(fd, "rai", 3, MSG_NOSIGNAL);
        idle.push_back(fd);
    }
    EXPECT_EQ(idle.size(), 600u) << "the socket went away during the flood";
    EXPECT_LE(OpenDescriptorsOf(first.processId()), descriptorsBefore + 16);
    EXPECT_TRUE(AnswersRaise(path, true)) << "a request gets in while the flood's connections wait";

    // Requests without end from a client that never reads: it is cut off.
    const int flooder = ConnectTo(path);
    ASSERT_GE(flooder, 0);
    bool cutOff = false;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         !cutOff && std::chrono::steady_clock::now() < end;) {
        const ssize_t n = ::send(flooder, "raise\nraise\nraise\nraise\n", 24, MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN) cutOff = true;
        if (n < 0 && errno == EAGAIN) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::close(flooder);
    EXPECT_TRUE(cutOff) << "a client that never reads kept the instance answering";

    EXPECT_TRUE(AnswersRaise(path)) << "raisable after the flood";
    // Half a line is waited for only a short while.
    std::size_t stillOpen = 0;
    for (int fd : idle) {
        stillOpen += ReadWithin(fd, 5000).has_value() ? 0 : 1;
        ::close(fd);
    }
    EXPECT_EQ(stillOpen, 0u) << "connections that never finished their line were kept";
    EXPECT_LE(OpenDescriptorsOf(first.processId()), descriptorsBefore + 4);
    EXPECT_LE(ResidentKiBOf(first.processId()), residentBefore + 32 * 1024);
    EXPECT_EQ(first.state(), QProcess::Running);

    // The socket file removed from under it (any process of this user may): it comes back.
    ASSERT_EQ(::unlink(path.c_str()), 0);
    EXPECT_TRUE(WaitFor([] { return Listening("Zellport"); }, 5000)) << "listening again";
    EXPECT_TRUE(AnswersRaise(path)) << "raisable once listening again";

    // A later start finds the instance and ends quietly.
    QProcess& second = Launch({});
    ASSERT_TRUE(second.waitForFinished(15000)) << "the second start is stuck (a message box?)";
    EXPECT_EQ(second.exitCode(), 0);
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
