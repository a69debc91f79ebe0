// The program's printing rules on a real CUPS server: a simulated computer and switch
// for the USB side, the test's own scheduler as the spooler.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "app/SimAppFixture.h"
#include "platform/spool/cups/CupsSpooler.h"
#include "view/CUSBView.h"
#include "tests/platform/spool/cups/CupsFixture.h"

namespace {

using namespace std::chrono_literals;

// Whether condition holds, looked at every 10 ms until limit has passed.
bool Within(std::chrono::milliseconds limit, const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(10ms);
    return condition();
}

// The program's spooler as it is, counting the calls that ask the server (every exchange
// starts with one) and telling when they did not reach it: the spooler thread's tries in
// vain, one a rest.
class TriesSeen final : public zp::spool::Spooler {
public:
    explicit TriesSeen(zp::spool::Spooler& spooler) : spooler_(spooler) {}
    bool GetDefaultPrinterName(std::string& name) override { return Call(), spooler_.GetDefaultPrinterName(name); }
    bool SetDefaultPrinterName(const std::string& name) override {
        return Call(), spooler_.SetDefaultPrinterName(name);
    }
    bool EnumPrinters(zp::spool::EnumScope scope, std::vector<zp::spool::PrinterInfo>& printers) override {
        return Call(), spooler_.EnumPrinters(scope, printers);
    }
    std::unique_ptr<zp::spool::Printer> OpenPrinter(const std::string& name, zp::spool::Access access) override {
        return Call(), spooler_.OpenPrinter(name, access);
    }
    void AnnounceSettingsChange(const std::string& section) override { spooler_.AnnounceSettingsChange(section); }
    bool Reachable() override {
        const bool reached = spooler_.Reachable();
        if (!reached) {
            std::lock_guard guard(lock_);
            ++failed_;
            lastFailure_ = std::chrono::steady_clock::now();
        }
        return reached;
    }
    std::vector<std::string> SettingsFiles() override { return spooler_.SettingsFiles(); }
    void SettingsChanged() override { spooler_.SettingsChanged(); }
    std::string ServerSocket() override { return spooler_.ServerSocket(); }
    void AbandonCallsWhen(const std::atomic<bool>* flag) override { spooler_.AbandonCallsWhen(flag); }
    void EndCallsWithin(std::chrono::milliseconds limit) override { spooler_.EndCallsWithin(limit); }

    int calls() const {
        std::lock_guard guard(lock_);
        return calls_;
    }
    int failed() const {
        std::lock_guard guard(lock_);
        return failed_;
    }
    std::chrono::steady_clock::time_point lastFailure() const {
        std::lock_guard guard(lock_);
        return lastFailure_;
    }

private:
    void Call() {
        std::lock_guard guard(lock_);
        ++calls_;
    }

    zp::spool::Spooler& spooler_;
    mutable std::mutex lock_;
    int calls_ = 0;
    int failed_ = 0;
    std::chrono::steady_clock::time_point lastFailure_{};
};

class CupsProgram : public WithPrivateCupsQueues<SimAppFixture> {
protected:
    // Computer 1 of the simulated world, printing through the test's scheduler (by
    // default through the program's own CUPS spooler).
    CSwitchApp& Start(zp::spool::Spooler* through = nullptr) {
        auto a = std::make_unique<CSwitchApp>();
        a->backends = Computer(1).backends();
        a->backends.spooler = through ? through : &programSpooler;
        a->instanceScope = "sim:" + world.path() + ":1";
        Record(*a);
        app = std::move(a);
        started = app->InitInstance();
        return *app;
    }
    std::string Default() {
        std::string name;
        spooler.GetDefaultPrinterName(name);
        return name;
    }
    zp::spool::PrinterInfo Queue(const std::string& name) {
        std::vector<zp::spool::PrinterInfo> printers;
        spooler.EnumPrinters(zp::spool::EnumScope::Local, printers);
        for (const auto& p : printers)
            if (p.name == name) return p;
        return {};
    }

    bool Settle() { return app->spoolerThread().Settle(); }
    // The print watcher started as the title step starts it, with the watcher enabled.
    static void StartWatcher(CSwitchApp& a) {
        a.words().watcherEnabled = 1;
        auto scope = a.EnterBackends();
        a.mainFrame()->StartPrintWatcher();
    }

    // The program's, used by its spooler thread only; the test asks through its own.
    zp::spool::cups::CupsSpooler programSpooler;
    zp::spool::cups::CupsSpooler spooler;
    // The program's spooler seen through, where a test needs it: kept as long as the
    // program's spooler thread, which ends with the program in the tear-down.
    std::unique_ptr<TriesSeen> tries;
};

// The queue is found by its driver text and a USB port; the family decides whether the
// user's default or the server's is set.
TEST_F(CupsProgram, TheSystemDefaultIsTheUsbQueueWhoseDriverNamesTheDevice) {
    CSwitchApp& a = Start();
    ASSERT_TRUE(started);
    auto scope = a.EnterBackends();

    a.osFamily = 30;
    zp::FixedString<255> text = "LaserJet 1000";
    EXPECT_EQ(a.activeView()->SetSystemDefaultPrinter(text), 1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(text, "LaserJet 1000");  // the caller's text stays the device's name
    EXPECT_EQ(Default(), "Acme_LaserJet_1000");  // not the file queue listed before it
    EXPECT_FALSE(Queue("Acme_LaserJet_1000").attributes & zp::spool::kAttributeDefault);  // the user's own

    a.osFamily = 10;
    text = "InkJet 200";
    EXPECT_EQ(a.activeView()->SetSystemDefaultPrinter(text), 1);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Queue("Bravo_InkJet_200").attributes & zp::spool::kAttributeDefault);  // the server's

    // No USB queue has this driver: the text is taken as the queue's name.
    text = "A_File_Acme";
    a.osFamily = 30;
    EXPECT_EQ(a.activeView()->SetSystemDefaultPrinter(text), 1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Default(), "A_File_Acme");
}

// The queue's name ('Tessaly_Laser_1220') is the system's business; the hub box and the
// tip keep the device's own name, whether the printer became the default by itself or
// by the user's double-click.
TEST_F(CupsProgram, TheTipNamesTheDeviceWhicheverWayThePrinterBecameTheDefault) {
    std::string why;
    ASSERT_TRUE(cupsd.AddQueue("Tessaly_Laser_1220", "usb://Tessaly/Laser%201220?serial=TL1", "Tessaly",
                               "Laser 1220", why)) << why;
    Plug("1", "printer");
    CSwitchApp& a = Start();
    ASSERT_TRUE(started);
    CUSBView& view = *a.activeView();
    CPortRecord& port = a.document()->hubBox.ports[0];
    const auto tipByDoubleClick = [&] {
        auto scope = a.EnterBackends();
        EXPECT_TRUE(spooler.SetDefaultPrinterName("A_File_Acme"));
        view.ClaimDefaultPrinter(0);
        EXPECT_TRUE(Settle());
        view.ArmDefaultPrinterTip(port, 0);
        return std::string(view.tipText.view());
    };
    a.mainFrame()->OnTimer(CMainFrame::kMonitorTimerId);
    ASSERT_EQ(a.mainFrame()->defaultPrinterPort, 0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Default(), "Tessaly_Laser_1220");
    EXPECT_EQ(port.deviceName, "Tessaly Laser 1220");
    {
        auto scope = a.EnterBackends();
        view.ArmDefaultPrinterTip(port, 0);
    }
    const std::string automatic(view.tipText.view());
    EXPECT_EQ(automatic, " Tessaly Laser 1220 ");
    EXPECT_EQ(tipByDoubleClick(), automatic);
    EXPECT_EQ(Default(), "Tessaly_Laser_1220");
}

TEST_F(CupsProgram, AJobSubmittedWithLpReachesSpoolStateWithinTwoSeconds) {
    cupsd.SetUsbMode("ACME1", "offline");  // switched to another computer: the job waits
    CSwitchApp& a = Start();
    ASSERT_TRUE(started);
    auto scope = a.EnterBackends();
    ASSERT_TRUE(spooler.SetDefaultPrinterName("Acme_LaserJet_1000"));
    a.words().watcherEnabled = 1;
    a.mainFrame()->StartPrintWatcher();
    ASSERT_EQ(a.words().watcherRunning, 1);
    ASSERT_TRUE(Settle());
    // Nothing happens: with the server's push the thread asks it nothing meanwhile.
    const int asked = cupsd.Served("Get-Notifications");
    std::this_thread::sleep_for(1200ms);
    EXPECT_EQ(a.words().spoolState, 0);
    if (cupsd.HasSystemBus()) {
        EXPECT_EQ(cupsd.Served("Get-Notifications"), asked);
    }

    ASSERT_EQ(cupsd.Tool({"lp", "-d", "Acme_LaserJet_1000", "-o", "raw", cupsd.Document()}), 0);
    const auto submitted = std::chrono::steady_clock::now();
    bool seen = false;
    while (!seen && std::chrono::steady_clock::now() - submitted < 2000ms) {
        seen = a.words().spoolState == 1 || a.words().spoolState == 2;
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(seen);
    EXPECT_EQ(a.mainFrame()->DefaultPrinterHasJobs(), 1);
    a.words().watcherEnabled = 0;
    ASSERT_TRUE(Settle());
    EXPECT_EQ(a.words().watcherRunning, 0);
}

// A job that waits on a default queue that prints to a file never prints on the switch.
TEST_F(CupsProgram, AJobOnADefaultQueueThatIsNoUsbQueueSignalsNothing) {
    CSwitchApp& a = Start();
    ASSERT_TRUE(started);
    auto scope = a.EnterBackends();
    ASSERT_TRUE(spooler.SetDefaultPrinterName("A_File_Acme"));
    a.words().watcherEnabled = 1;
    a.mainFrame()->StartPrintWatcher();
    ASSERT_EQ(a.words().watcherRunning, 1);
    ASSERT_EQ(cupsd.Tool({"lp", "-d", "A_File_Acme", "-o", "raw", "-H", "hold", cupsd.Document()}), 0);
    ASSERT_EQ(Queue("A_File_Acme").jobCount, 1);
    const auto end = std::chrono::steady_clock::now() + 2000ms;
    while (std::chrono::steady_clock::now() < end) {
        ASSERT_EQ(a.words().spoolState, 0);
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(a.mainFrame()->DefaultPrinterHasJobs(), 0);
}

// The default changes while the watcher runs, first on the server (an operator's
// lpadmin -d), then in the user's lpoptions (another program's lpoptions -d): each time
// the watcher follows the new default's queue, and a job on the old one signals nothing.
TEST_F(CupsProgram, TheWatcherFollowsAChangeOfTheDefault) {
    cupsd.SetUsbMode("ACME1", "offline");
    cupsd.SetUsbMode("BRAVO2", "offline");
    ASSERT_EQ(cupsd.Tool({"lpadmin", "-d", "Acme_LaserJet_1000"}), 0);
    CSwitchApp& a = Start();
    ASSERT_TRUE(started);
    StartWatcher(a);
    const auto follows = [&](const std::string& queue) {
        return Within(3000ms, [&] { return a.spoolerThread().DefaultName().value_or("") == queue; });
    };
    const auto signalled = [&](std::chrono::milliseconds limit) {
        return Within(limit, [&] { return a.words().spoolState == 1 || a.words().spoolState == 2; });
    };
    ASSERT_TRUE(follows("Acme_LaserJet_1000"));
    ASSERT_TRUE(Settle());

    ASSERT_EQ(cupsd.Tool({"lpadmin", "-d", "Bravo_InkJet_200"}), 0);
    EXPECT_TRUE(follows("Bravo_InkJet_200"));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(cupsd.Tool({"lp", "-d", "Acme_LaserJet_1000", "-o", "raw", cupsd.Document()}), 0);
    EXPECT_FALSE(signalled(1500ms));
    ASSERT_EQ(cupsd.Tool({"lp", "-d", "Bravo_InkJet_200", "-o", "raw", cupsd.Document()}), 0);
    EXPECT_TRUE(signalled(2500ms));

    ASSERT_EQ(cupsd.Tool({"cancel", "-a", "Bravo_InkJet_200"}), 0);
    ASSERT_EQ(cupsd.Tool({"lpoptions", "-d", "A_File_Acme"}), 0);
    EXPECT_TRUE(follows("A_File_Acme"));
    EXPECT_TRUE(Within(3000ms, [&] { return a.words().spoolState == 0; }));
    EXPECT_EQ(a.words().watcherRunning, 1);
}

// With no default anywhere the watcher ends and nothing is subscribed; a default the
// user sets later (another program's lpoptions -d) is followed, and the job already
// waiting on it signals.
TEST_F(CupsProgram, ADefaultSetAfterTheWatcherEndedIsFollowed) {
    cupsd.SetUsbMode("ACME1", "offline");
    ASSERT_EQ(Default(), "");
    CSwitchApp& a = Start();
    ASSERT_TRUE(started);
    StartWatcher(a);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(a.words().watcherRunning, 0);
    ASSERT_EQ(cupsd.Tool({"lp", "-d", "Acme_LaserJet_1000", "-o", "raw", cupsd.Document()}), 0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(a.words().spoolState, 0);

    ASSERT_EQ(cupsd.Tool({"lpoptions", "-d", "Acme_LaserJet_1000"}), 0);
    const auto end = std::chrono::steady_clock::now() + 3000ms;
    while (a.words().spoolState != 1 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(a.words().spoolState, 1);
    EXPECT_EQ(a.words().watcherRunning, 1);
    EXPECT_EQ(a.spoolerThread().DefaultName().value_or(""), "Acme_LaserJet_1000");
}

// The watch's subscriptions are cancelled as the thread ends, but a stopped server does
// not hold the end for a request deadline each: the last calls have a short time all told.
TEST_F(CupsProgram, AStoppedServerDoesNotHoldTheSpoolerThreadsEnd) {
    cupsd.SetUsbMode("ACME1", "offline");
    CSwitchApp& a = Start();
    ASSERT_TRUE(started);
    auto scope = a.EnterBackends();
    ASSERT_TRUE(spooler.SetDefaultPrinterName("Acme_LaserJet_1000"));
    a.words().watcherEnabled = 1;
    a.mainFrame()->StartPrintWatcher();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(a.words().watcherRunning, 1);
    ASSERT_EQ(::kill(cupsd.pid(), SIGSTOP), 0);
    const auto start = std::chrono::steady_clock::now();
    a.spoolerThread().Stop();
    const auto took = std::chrono::steady_clock::now() - start;
    ::kill(cupsd.pid(), SIGCONT);
    // The short time and a little; a request's own deadline is 3 s.
    EXPECT_LT(took, SpoolerThread::kLastCalls + 1000ms);
}

TEST_F(CupsProgram, ResumingBringsAStoppedDefaultQueueBackAndItsJobPrints) {
    cupsd.SetUsbMode("BRAVO2", "online");
    CSwitchApp& a = Start();
    ASSERT_TRUE(started);
    auto scope = a.EnterBackends();
    ASSERT_TRUE(spooler.SetDefaultPrinterName("Bravo_InkJet_200"));
    ASSERT_EQ(cupsd.Tool({"cupsdisable", "Bravo_InkJet_200"}), 0);
    ASSERT_EQ(cupsd.Tool({"lp", "-d", "Bravo_InkJet_200", "-o", "raw", cupsd.Document()}), 0);
    EXPECT_TRUE(Queue("Bravo_InkJet_200").attributes & zp::spool::kAttributeWorkOffline);
    // A stopped queue still counts its job.
    EXPECT_EQ(Queue("Bravo_InkJet_200").jobCount, 1);
    a.words().watcherEnabled = 1;
    a.mainFrame()->DefaultPrinterHasJobs();  // asks the thread to follow; it may not have looked yet
    ASSERT_TRUE(Settle());
    EXPECT_EQ(a.mainFrame()->DefaultPrinterHasJobs(), 1);

    a.mainFrame()->ResumeDefaultPrinter();
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(Queue("Bravo_InkJet_200").attributes & zp::spool::kAttributeWorkOffline);
    bool printed = false;
    for (int i = 0; i < 60 && !printed; ++i) {
        printed = Queue("Bravo_InkJet_200").jobCount == 0;
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(printed);

    // The same through the enumeration, after a claim made from the job count.
    ASSERT_EQ(cupsd.Tool({"cupsdisable", "Bravo_InkJet_200"}), 0);
    a.mainFrame()->ResumeDefaultPrinterEnum();
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(Queue("Bravo_InkJet_200").attributes & zp::spool::kAttributeWorkOffline);
}

struct NoServer {
    const char* name;
    // The server's socket stays behind, nobody answering on it (a server killed outright).
    bool socketLeft;
};

void PrintTo(const NoServer& c, std::ostream* out) { *out << c.name; }

class CupsProgramWithoutServer : public CupsProgram, public ::testing::WithParamInterface<NoServer> {};

// A socket file with nobody listening on it.
bool LeaveSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// With no server the thread makes no call while the server's socket is not there, and
// rests longer after each try in vain while one is there that nobody answers on; the
// socket the server makes as it starts ends either wait, and the default queue is
// followed at once.
TEST_P(CupsProgramWithoutServer, TriesOnlyWhileTheSocketIsThereAndAtOnceWhenItIsMade) {
    ASSERT_TRUE(spooler.SetDefaultPrinterName("Acme_LaserJet_1000"));
    cupsd.Stop();
    if (GetParam().socketLeft)
        ASSERT_TRUE(LeaveSocket(cupsd.socketPath()));
    else
        ASSERT_FALSE(std::filesystem::exists(cupsd.socketPath()));
    tries = std::make_unique<TriesSeen>(programSpooler);
    const auto begun = std::chrono::steady_clock::now();
    CSwitchApp& a = Start(tries.get());
    ASSERT_TRUE(started);
    StartWatcher(a);
    int inVain = 0;
    std::chrono::steady_clock::time_point restEnds;
    if (GetParam().socketLeft) {
        // Four tries in vain (at 0, 1, 3 and 7 s): the next would wait 8 s more.
        inVain = 4;
        ASSERT_TRUE(Within(20s, [&] { return tries->failed() >= inVain; }));
        ASSERT_EQ(tries->failed(), inVain);
        restEnds = tries->lastFailure() + SpoolerThread::kFirstRest * (1 << (inVain - 1));
    } else {
        // The watcher's start and a request that wants the server, each carried out.
        ASSERT_TRUE(Settle());
        a.mainFrame()->ResumeDefaultPrinter();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(tries->calls(), 0);
        restEnds = begun + SpoolerThread::kLongestRest;
    }
    EXPECT_FALSE(a.spoolerThread().DefaultQueue());

    std::string why;
    ASSERT_TRUE(cupsd.Restart(why)) << why;
    ASSERT_TRUE(Within(20s, [&] { return a.spoolerThread().DefaultQueue().has_value(); }));
    const auto early = std::chrono::duration_cast<std::chrono::milliseconds>(restEnds - std::chrono::steady_clock::now());
    EXPECT_GT(early.count(), 0) << "followed only when the rest was over";
    EXPECT_EQ(a.spoolerThread().DefaultQueue()->name, "Acme_LaserJet_1000");
    // A scheduler whose socket is made may refuse a try or two before it answers; the
    // thread then tries again after the shortest rest, not the long one it had earned.
    EXPECT_LE(tries->failed(), inVain + 2);
}

INSTANTIATE_TEST_SUITE_P(, CupsProgramWithoutServer,
                         ::testing::Values(NoServer{"SocketGone", false}, NoServer{"SocketLeftBehind", true}),
                         [](const ::testing::TestParamInfo<NoServer>& info) { return info.param.name; });

}  // namespace
