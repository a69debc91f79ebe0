// The CUPS backend against a real scheduler of the test's own.
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/spool/cups/CupsChangeWatch.h"
#include "platform/spool/cups/CupsIpp.h"
#include "platform/spool/cups/CupsPrinterRecord.h"
#include "platform/spool/cups/CupsSpooler.h"
#include "platform/spool/cups/CupsUserDefault.h"
#include "tests/platform/spool/cups/CupsFixture.h"

namespace zp::spool::cups {
namespace {

using namespace std::chrono_literals;

// The result points into the caller's vector, so it dangles once that vector is refilled or
// destroyed. Null means no queue has that name.
const PrinterInfo* Find(const std::vector<PrinterInfo>& printers, const std::string& name) {
    for (const PrinterInfo& p : printers)
        if (p.name == name) return &p;
    return nullptr;
}

// Waits up to limit for the condition, checking every 50 ms.
template <class Condition>
bool Eventually(Condition condition, std::chrono::milliseconds limit = 3000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(50ms);
    }
    // One last check after the deadline, so a condition that came true during the final sleep
    // still counts. The condition therefore runs at least once even with a limit of zero, and must
    // bear being called repeatedly.
    return condition();
}

// Asks the scheduler itself, over a connection of its own, so the count does not depend on what a
// watch believes about its subscription. Each subscription in the answer carries one
// notify-subscription-id, and those are counted.
int ActiveSubscriptions(const std::string& printer) {
    Connection http;
    bool ok = false;
    IppMessage answer = Send(http, NewPrinterRequest(IPP_OP_GET_SUBSCRIPTIONS, printer), "/", ok);
    int count = 0;
    // ippGetName gives null for the separators between attribute groups, and a std::string must
    // not be built from null.
    for (ipp_attribute_t* a = ippFirstAttribute(answer.get()); a; a = ippNextAttribute(answer.get()))
        if (ippGetName(a) && std::string(ippGetName(a)) == "notify-subscription-id") ++count;
    return count;
}

TEST(CupsPortText, TheSchemeAloneInCapitals) {
    EXPECT_EQ(PortText("usb://Acme/LaserJet%201000?serial=ACME1"), "USB:");
    EXPECT_EQ(PortText("ippusb://Acme%20Printer/"), "IPPUSB:");
    EXPECT_EQ(PortText("file:///dev/null"), "FILE:");
    // A device that merely names USB somewhere is no USB printer.
    EXPECT_EQ(PortText("socket://USBPRN:9100"), "SOCKET:");
    // Without a colon, or with nothing before it, there is no scheme and the text is empty rather
    // than a lone ":".
    EXPECT_EQ(PortText("no scheme"), "");
    EXPECT_EQ(PortText(":usb"), "");
    EXPECT_EQ(PortText(""), "");
}

// The socket whose appearing is worth a try: the server libcups would talk to, where it
// is a local one.
TEST(CupsServerSocket, TheServerLibcupsWouldChooseWhereItIsALocalSocket) {
    struct Case {
        const char* environment;  // CUPS_SERVER; null: unset
        const char* serverRoots;  // the server root's client.conf
        const char* users;        // the user's client.conf
        const char* socket;
    };
    const Case cases[] = {
        {"/x/cups.sock", "ServerName /a.sock\n", "ServerName /b.sock\n", "/x/cups.sock"},
        {"printhost:631", "ServerName /a.sock\n", nullptr, ""},
        {nullptr, "ServerName /a.sock\n", "ServerName /b.sock\n", "/b.sock"},
        {nullptr, "ServerName /a.sock\n", "# ServerName /b.sock\nEncryption Never\n", "/a.sock"},
        {nullptr, nullptr, "servername\t/c.sock\n", "/c.sock"},
        {nullptr, "ServerName /a.sock\n", "ServerName printhost\n", ""},
        {nullptr, nullptr, nullptr, "/run/cups/cups.sock"},
    };
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/zpsocket.XXXXXX";
    ASSERT_TRUE(::mkdtemp(pattern));
    const fs::path folder(pattern);
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const std::optional<std::string> before[] = {saved("CUPS_SERVER"), saved("CUPS_SERVERROOT"), saved("HOME")};
    ::setenv("CUPS_SERVERROOT", (folder / "etc").c_str(), 1);
    ::setenv("HOME", (folder / "home").c_str(), 1);
    for (const Case& c : cases) {
        fs::remove_all(folder / "etc");
        fs::remove_all(folder / "home");
        fs::create_directories(folder / "etc");
        fs::create_directories(folder / "home/.cups");
        if (c.serverRoots) std::ofstream(folder / "etc/client.conf") << c.serverRoots;
        if (c.users) std::ofstream(folder / "home/.cups/client.conf") << c.users;
        if (c.environment)
            ::setenv("CUPS_SERVER", c.environment, 1);
        else
            ::unsetenv("CUPS_SERVER");
        EXPECT_EQ(ServerSocketPath(), c.socket) << (c.environment ? c.environment : "no CUPS_SERVER") << ", "
                                                << (c.serverRoots ? c.serverRoots : "-") << ", "
                                                << (c.users ? c.users : "-");
    }
    // A spooler given its own server: that one, whatever the settings name (here the
    // default socket).
    EXPECT_EQ(CupsSpooler("printhost:631").ServerSocket(), "");
    EXPECT_EQ(CupsSpooler("/own/cups.sock").ServerSocket(), "/own/cups.sock");
    EXPECT_EQ(CupsSpooler().ServerSocket(), "/run/cups/cups.sock");
    const char* names[] = {"CUPS_SERVER", "CUPS_SERVERROOT", "HOME"};
    for (int i = 0; i < 3; ++i) {
        if (before[i])
            ::setenv(names[i], before[i]->c_str(), 1);
        else
            ::unsetenv(names[i]);
    }
    fs::remove_all(folder);
}

TEST_F(CupsFixture, LocalPrintersWithDriverPortStateAndJobs) {
    // The two USB queues are put into different states: Bravo is stopped without jobs, Acme runs
    // with one held job. A mix-up of state and job count between queues would show below.
    ASSERT_EQ(cupsd.Tool({"cupsdisable", "Bravo_InkJet_200"}), 0);
    ASSERT_EQ(cupsd.Tool({"lp", "-d", "Acme_LaserJet_1000", "-o", "raw", "-H", "hold", cupsd.Document()}), 0);

    CupsSpooler spooler;
    std::vector<PrinterInfo> printers;
    ASSERT_TRUE(spooler.EnumPrinters(EnumScope::Local, printers));
    ASSERT_EQ(printers.size(), 3u);
    const PrinterInfo* file = Find(printers, "A_File_Acme");
    const PrinterInfo* acme = Find(printers, "Acme_LaserJet_1000");
    const PrinterInfo* bravo = Find(printers, "Bravo_InkJet_200");
    // Must stop the test on a missing queue, since the pointers are dereferenced from here on.
    ASSERT_TRUE(file && acme && bravo);
    EXPECT_EQ(file->driver, "Acme LaserJet 1000");
    EXPECT_EQ(file->port, "FILE:");
    EXPECT_EQ(acme->driver, "Acme LaserJet 1000");
    EXPECT_EQ(acme->port, "USB:");
    EXPECT_EQ(bravo->driver, "Bravo InkJet 200");
    EXPECT_EQ(bravo->port, "USB:");
    // A held job counts; a stopped queue is working offline.
    EXPECT_EQ(acme->jobCount, 1);
    EXPECT_EQ(acme->attributes & kAttributeWorkOffline, 0u);
    EXPECT_EQ(bravo->attributes & kAttributeWorkOffline, kAttributeWorkOffline);
    EXPECT_EQ(bravo->status & kStatusPaused, kStatusPaused);
    EXPECT_EQ(bravo->jobCount, 0);
}

TEST_F(CupsFixture, AStoppedQueueKeepsItsJobsAndResumesOnWaiting) {
    // The simulated device has to be online, or the jobs would stay queued after the resume and
    // the count would never fall to 0. The queue is stopped before the jobs are submitted so that
    // both are still there to be counted.
    cupsd.SetUsbMode("BRAVO2", "online");
    ASSERT_EQ(cupsd.Tool({"cupsdisable", "Bravo_InkJet_200"}), 0);
    ASSERT_EQ(cupsd.Tool({"lp", "-d", "Bravo_InkJet_200", "-o", "raw", cupsd.Document()}), 0);
    ASSERT_EQ(cupsd.Tool({"lp", "-d", "Bravo_InkJet_200", "-o", "raw", cupsd.Document()}), 0);

    CupsSpooler spooler;
    std::unique_ptr<Printer> printer = spooler.OpenPrinter("Bravo_InkJet_200", Access::AllAccess);
    ASSERT_TRUE(printer);
    PrinterInfo info;
    ASSERT_TRUE(printer->GetInfo(info));
    EXPECT_EQ(info.jobCount, 2);
    EXPECT_TRUE(info.attributes & kAttributeWorkOffline);

    // A pause is not accepted as a status; it goes through the work-offline attribute further
    // down. Only kStatusWaiting is shown to work here, and it resumes the queue.
    EXPECT_FALSE(printer->SetStatus(kStatusPaused));
    ASSERT_TRUE(printer->SetStatus(kStatusWaiting));
    // Each poll refills info, so the attribute check that follows sees the same answer that
    // reported no jobs.
    EXPECT_TRUE(Eventually([&] { return printer->GetInfo(info) && info.jobCount == 0; }));
    EXPECT_FALSE(info.attributes & kAttributeWorkOffline);

    // Work-offline as an attribute: set pauses, cleared resumes.
    ASSERT_TRUE(printer->SetAttributes(kAttributeWorkOffline));
    ASSERT_TRUE(printer->GetInfo(info));
    EXPECT_TRUE(info.attributes & kAttributeWorkOffline);
    // SetAttributes takes the whole value, not bits to add: 0 lacks the work-offline bit and so
    // resumes the queue.
    ASSERT_TRUE(printer->SetAttributes(0));
    ASSERT_TRUE(printer->GetInfo(info));
    EXPECT_FALSE(info.attributes & kAttributeWorkOffline);
}

TEST_F(CupsFixture, TheUsersDefaultWinsOverTheServersDefault) {
    CupsSpooler spooler;
    std::string name;
    // A fresh scheduler has no default. Asking for the name then fails, while enumerating the
    // default scope succeeds with an empty list; callers must tell the two apart.
    EXPECT_FALSE(spooler.GetDefaultPrinterName(name));
    std::vector<PrinterInfo> printers;
    ASSERT_TRUE(spooler.EnumPrinters(EnumScope::Default, printers));
    EXPECT_TRUE(printers.empty());

    // The server default: an operator's change through the default attribute.
    std::unique_ptr<Printer> acme = spooler.OpenPrinter("Acme_LaserJet_1000", Access::AllAccess);
    ASSERT_TRUE(acme);
    // Changes the default on the server, which every user without a choice of their own gets.
    // SetDefaultPrinterName below writes the user's choice instead.
    ASSERT_TRUE(acme->SetAttributes(kAttributeDefault));
    ASSERT_TRUE(spooler.GetDefaultPrinterName(name));
    EXPECT_EQ(name, "Acme_LaserJet_1000");
    ASSERT_TRUE(spooler.EnumPrinters(EnumScope::Local, printers));
    EXPECT_TRUE(Find(printers, "Acme_LaserJet_1000")->attributes & kAttributeDefault);
    EXPECT_FALSE(Find(printers, "Bravo_InkJet_200")->attributes & kAttributeDefault);

    // The user's own default, in the private home's lpoptions.
    EXPECT_FALSE(spooler.SetDefaultPrinterName("No_Such_Queue"));
    // Acme is still the server's default at this point, so reading back Bravo proves that the
    // user's entry takes precedence. The unknown queue just before was refused and must not have
    // become the default.
    ASSERT_TRUE(spooler.SetDefaultPrinterName("Bravo_InkJet_200"));
    ASSERT_TRUE(spooler.GetDefaultPrinterName(name));
    EXPECT_EQ(name, "Bravo_InkJet_200");
    ASSERT_TRUE(spooler.EnumPrinters(EnumScope::Default, printers));
    ASSERT_EQ(printers.size(), 1u);
    EXPECT_EQ(printers[0].name, "Bravo_InkJet_200");
    EXPECT_TRUE(std::filesystem::exists(PrivateCupsd::ClientHome() + "/.cups/lpoptions"));
}

TEST_F(CupsFixture, TheWatchTellsNewJobsFromDeletionsAndCancelsItsSubscription) {
    cupsd.SetUsbMode("ACME1", "offline");
    CupsSpooler spooler;
    std::unique_ptr<Printer> printer = spooler.OpenPrinter("Acme_LaserJet_1000", Access::Default);
    ASSERT_TRUE(printer);
    {
        std::unique_ptr<ChangeWatch> watch = printer->WatchChanges(kChangeDeleteJob);
        ASSERT_TRUE(watch);
        // The pull subscription, and the push one where the bus is there.
        EXPECT_EQ(ActiveSubscriptions("Acme_LaserJet_1000"), cupsd.HasSystemBus() ? 2 : 1);
        EXPECT_FALSE(watch->Signalled());

        ASSERT_EQ(cupsd.Tool({"lp", "-d", "Acme_LaserJet_1000", "-o", "raw", cupsd.Document()}), 0);
        ASSERT_TRUE(Eventually([&] { return watch->Signalled(); }, 2000ms));
        std::uint32_t flags = 0;
        bool discarded = true;
        ASSERT_TRUE(watch->Next(flags, false, discarded));
        EXPECT_FALSE(discarded);
        EXPECT_TRUE(flags & kChangeAddJob);
        EXPECT_FALSE(flags & kChangeDeleteJob);

        // The job prints once the printer is back: a deletion.
        std::this_thread::sleep_for(300ms);
        while (watch->Signalled()) watch->Next(flags, false, discarded);
        cupsd.SetUsbMode("ACME1", "online");
        std::uint32_t seen = 0;
        ASSERT_TRUE(Eventually([&] {
            if (watch->Signalled() && watch->Next(flags, false, discarded)) seen |= flags;
            return (seen & kChangeDeleteJob) != 0;
        }));
    }
    EXPECT_EQ(ActiveSubscriptions("Acme_LaserJet_1000"), 0);
}

bool Readable(int fd, std::chrono::milliseconds limit) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, static_cast<int>(limit.count())) == 1;
}

// With the bus and the server's notifier, the watch is asked only when a signal came:
// the thread sleeps on its descriptor while nothing happens, a job wakes it, and when the
// bus goes the watch is asked every cycle again and still sees jobs.
// The waits are generous: cupsd starts its notifier process for the first event, and on a
// loaded machine that alone takes seconds.
TEST_F(CupsFixture, TheServersPushWakesTheWatchAndWithoutTheBusItIsAskedOnATimer) {
    if (!cupsd.HasSystemBus()) GTEST_SKIP() << "no dbus-daemon here";
    cupsd.SetUsbMode("ACME1", "offline");
    CupsSpooler spooler;
    std::unique_ptr<Printer> printer = spooler.OpenPrinter("Acme_LaserJet_1000", Access::Default);
    ASSERT_TRUE(printer);
    std::unique_ptr<ChangeWatch> watch = printer->WatchChanges(kChangeDeleteJob);
    ASSERT_TRUE(watch);
    const int ready = watch->ReadyDescriptor();
    ASSERT_GE(ready, 0);
    EXPECT_GT(watch->QuietLimit(), 50s);

    // Quiet: asked as often as the thread likes, the watch asks the server nothing.
    const int asked = cupsd.Served("Get-Notifications");
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(watch->Signalled());
    EXPECT_FALSE(Readable(ready, 300ms));
    EXPECT_EQ(cupsd.Served("Get-Notifications"), asked);

    ASSERT_EQ(cupsd.Tool({"lp", "-d", "Acme_LaserJet_1000", "-o", "raw", cupsd.Document()}), 0);
    ASSERT_TRUE(Readable(ready, 10000ms)) << cupsd.ErrorLogTail();
    ASSERT_TRUE(Eventually([&] { return watch->Signalled(); }, 10000ms));
    std::uint32_t flags = 0;
    bool discarded = false;
    ASSERT_TRUE(watch->Next(flags, false, discarded));
    EXPECT_TRUE(flags & kChangeAddJob);
    // cupsd logs a request after its answer has gone out.
    EXPECT_TRUE(Eventually([&] { return cupsd.Served("Get-Notifications") > asked; }, 5000ms));

    cupsd.StopSystemBus();
    ASSERT_TRUE(Readable(ready, 10000ms));
    while (watch->Signalled()) watch->Next(flags, false, discarded);
    EXPECT_EQ(watch->ReadyDescriptor(), -1);
    ASSERT_EQ(cupsd.Tool({"lp", "-d", "Acme_LaserJet_1000", "-o", "raw", cupsd.Document()}), 0);
    ASSERT_TRUE(Eventually([&] { return watch->Signalled(); }, 10000ms));
    ASSERT_TRUE(watch->Next(flags, false, discarded));
    EXPECT_TRUE(flags & kChangeAddJob);
}

// cupsd lets one D-Bus notifier speak at a time (a lock file in its temporary folder);
// while another holds it, no signal comes for this watch. Its quiet ask finds the job
// that no signal announced, and from then on it is asked every cycle.
TEST_F(CupsFixture, APushThatStaysSilentIsGivenUpAtTheFirstQuietAskThatFindsNews) {
    if (!cupsd.HasSystemBus()) GTEST_SKIP() << "no dbus-daemon here";
    cupsd.SetUsbMode("ACME1", "offline");
    const std::string lock = cupsd.folder() + "/spool/tmp/cups-dbus-notifier-lockfile";
    ASSERT_TRUE(std::ofstream(lock).good());
    // A lease of 4 s: asked unasked after 2 s.
    std::unique_ptr<CupsChangeWatch> watch = CupsChangeWatch::Create("Acme_LaserJet_1000", kChangeDeleteJob, 4);
    ASSERT_TRUE(watch);
    ASSERT_TRUE(watch->pushed());
    ASSERT_EQ(cupsd.Tool({"lp", "-d", "Acme_LaserJet_1000", "-o", "raw", cupsd.Document()}), 0);
    EXPECT_FALSE(Readable(watch->ReadyDescriptor(), 1000ms));
    ASSERT_TRUE(Eventually([&] { return watch->Signalled(); }, 4000ms));
    std::uint32_t flags = 0;
    bool discarded = false;
    ASSERT_TRUE(watch->Next(flags, false, discarded));
    EXPECT_TRUE(flags & kChangeAddJob);
    EXPECT_FALSE(watch->pushed());
    EXPECT_EQ(watch->ReadyDescriptor(), -1);
    std::filesystem::remove(lock);
}

// CUPS gives a queue's subscriber other queues' printer events as well: a job on the
// file queue and a stopped third queue are none of the watched queue's business.
TEST_F(CupsFixture, OnlyTheWatchedQueuesEventsSignal) {
    cupsd.SetUsbMode("ACME1", "offline");
    CupsSpooler spooler;
    std::unique_ptr<Printer> printer = spooler.OpenPrinter("Acme_LaserJet_1000", Access::Default);
    ASSERT_TRUE(printer);
    std::unique_ptr<ChangeWatch> watch = printer->WatchChanges(kChangeDeleteJob);
    ASSERT_TRUE(watch);
    ASSERT_EQ(cupsd.Tool({"lp", "-d", "A_File_Acme", "-o", "raw", cupsd.Document()}), 0);
    ASSERT_EQ(cupsd.Tool({"cupsdisable", "Bravo_InkJet_200"}), 0);
    // Expecting false makes this wait the full 1500 ms: the watch has to stay quiet throughout,
    // not just at the first look.
    EXPECT_FALSE(Eventually([&] { return watch->Signalled(); }, 1500ms));
    // Events of other queues are not lost; they are noted apart from the signal. Reading the note
    // needs the CUPS class, hence the cast.
    EXPECT_TRUE(static_cast<CupsChangeWatch&>(*watch).TakeOtherPrintersChanged());

    // A job on the watched queue must still signal, or the silence above could have come from a
    // watch that hears nothing.
    ASSERT_EQ(cupsd.Tool({"lp", "-d", "Acme_LaserJet_1000", "-o", "raw", cupsd.Document()}), 0);
    ASSERT_TRUE(Eventually([&] { return watch->Signalled(); }, 2000ms));
    std::uint32_t flags = 0;
    bool discarded = false;
    ASSERT_TRUE(watch->Next(flags, false, discarded));
    EXPECT_TRUE(flags & kChangeAddJob);
}

// A subscription that vanished (its lease ran out, the server started afresh) is made
// again, and what happened meanwhile is reported as discarded.
// A pushed watch finds out at its next quiet ask (a lease of 2 s: after 1 s).
TEST_F(CupsFixture, AVanishedSubscriptionIsMadeAgainAndReportedAsDiscarded) {
    std::unique_ptr<CupsChangeWatch> watch = CupsChangeWatch::Create("Bravo_InkJet_200", kChangeDeleteJob, 2);
    ASSERT_TRUE(watch);
    const int first = watch->subscriptionId();
    {
        Connection http;
        IppMessage cancel = NewPrinterRequest(IPP_OP_CANCEL_SUBSCRIPTION, "Bravo_InkJet_200");
        ippAddInteger(cancel.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id", first);
        ASSERT_TRUE(Send(http, std::move(cancel), "/"));
    }
    ASSERT_TRUE(Eventually([&] { return watch->Signalled(); }, 2000ms));
    std::uint32_t flags = 0;
    bool discarded = false;
    ASSERT_TRUE(watch->Next(flags, false, discarded));
    EXPECT_TRUE(discarded);
    ASSERT_TRUE(watch->Next(flags, true, discarded));
    EXPECT_FALSE(discarded);
    EXPECT_NE(watch->subscriptionId(), first);
    EXPECT_EQ(watch->pushed(), cupsd.HasSystemBus());
    // The old push subscription went with it.
    EXPECT_EQ(ActiveSubscriptions("Bravo_InkJet_200"), watch->pushed() ? 2 : 1);
    EXPECT_FALSE(watch->Signalled());
}

// The lease is renewed while the watch is used, so it outlives its first lease. The lease
// is long enough that a loaded machine's late wake-ups (half a second and more) still
// renew it in time: it is renewed at half its length.
TEST_F(CupsFixture, TheSubscriptionIsRenewedBeforeItsLeaseEnds) {
    std::unique_ptr<CupsChangeWatch> watch = CupsChangeWatch::Create("Bravo_InkJet_200", kChangeDeleteJob, 6);
    ASSERT_TRUE(watch);
    const int id = watch->subscriptionId();
    for (int i = 0; i < 15; ++i) {
        EXPECT_FALSE(watch->Signalled());
        std::this_thread::sleep_for(500ms);
    }
    EXPECT_EQ(watch->subscriptionId(), id);
    EXPECT_EQ(watch->pushed(), cupsd.HasSystemBus());
    EXPECT_EQ(ActiveSubscriptions("Bravo_InkJet_200"), watch->pushed() ? 2 : 1);
}

TEST_F(CupsFixture, UnknownQueuesAndAMissingServerFailQuietly) {
    CupsSpooler spooler;
    EXPECT_FALSE(spooler.OpenPrinter("No_Such_Queue", Access::Default));
    // The fixture's TearDown stops the scheduler again, so Stop has to bear a second call.
    cupsd.Stop();
    std::string name;
    std::vector<PrinterInfo> printers;
    EXPECT_FALSE(spooler.GetDefaultPrinterName(name));
    EXPECT_FALSE(spooler.EnumPrinters(EnumScope::Local, printers));
    EXPECT_FALSE(spooler.OpenPrinter("Acme_LaserJet_1000", Access::Default));
    EXPECT_FALSE(spooler.SetDefaultPrinterName("Acme_LaserJet_1000"));
}

// libcups keeps the server it chose for each thread: one chosen while the socket was not
// there yet (here: a socket that never is) must not outlive the moment the server is.
TEST_F(CupsFixture, ANewConnectionChoosesTheServerAgain) {
    cupsSetServer((cupsd.folder() + "/no-such.sock").c_str());
    CupsSpooler spooler;
    std::vector<PrinterInfo> printers;
    EXPECT_TRUE(spooler.EnumPrinters(EnumScope::Local, printers));
    EXPECT_TRUE(spooler.Reachable());
    EXPECT_EQ(printers.size(), 3u);
    cupsSetServer(nullptr);
}

}  // namespace
}  // namespace zp::spool::cups
