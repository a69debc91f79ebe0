// The program's printing rules on a real CUPS server: a simulated computer and switch
// for the USB side, the test's own scheduler as the spooler.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/SimAppFixture.h"
#include "platform/spool/cups/CupsSpooler.h"
#include "tests/platform/spool/cups/CupsFixture.h"

namespace {

using namespace std::chrono_literals;

class CupsProgram : public WithPrivateCupsQueues<SimAppFixture> {
protected:
    // Computer 1 of the simulated world, printing through the test's scheduler.
    CSwitchApp& Start() {
        auto a = std::make_unique<CSwitchApp>();
        a->backends = Computer(1).backends();
        a->backends.spooler = &spooler;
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

    zp::spool::cups::CupsSpooler spooler;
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
    EXPECT_EQ(text, "Acme_LaserJet_1000");  // not the file queue listed before it
    EXPECT_EQ(Default(), "Acme_LaserJet_1000");
    EXPECT_FALSE(Queue("Acme_LaserJet_1000").attributes & zp::spool::kAttributeDefault);  // the user's own
    // Already the default: nothing to do.
    text = "LaserJet 1000";
    EXPECT_EQ(a.activeView()->SetSystemDefaultPrinter(text), 0);

    a.osFamily = 10;
    text = "InkJet 200";
    EXPECT_EQ(a.activeView()->SetSystemDefaultPrinter(text), 1);
    EXPECT_EQ(text, "Bravo_InkJet_200");
    EXPECT_TRUE(Queue("Bravo_InkJet_200").attributes & zp::spool::kAttributeDefault);  // the server's

    // No USB queue has this driver: the text is taken as the queue's name.
    text = "A_File_Acme";
    a.osFamily = 30;
    EXPECT_EQ(a.activeView()->SetSystemDefaultPrinter(text), 1);
    EXPECT_EQ(text, "A_File_Acme");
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
    std::this_thread::sleep_for(1200ms);
    EXPECT_EQ(a.words().spoolState, 0);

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
    a.printWatcher().Join();
    EXPECT_EQ(a.words().watcherRunning, 0);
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
    EXPECT_EQ(a.mainFrame()->DefaultPrinterHasJobs(), 1);

    a.mainFrame()->ResumeDefaultPrinter();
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
    EXPECT_FALSE(Queue("Bravo_InkJet_200").attributes & zp::spool::kAttributeWorkOffline);
}

}  // namespace
