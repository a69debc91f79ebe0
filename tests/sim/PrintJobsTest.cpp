// Simulated printers print the jobs of the computer their port is switched to.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "sim/Firmware.h"
#include "sim/PrintJobs.h"
#include "sim/Snapshot.h"
#include "sim/WorldEdits.h"
#include "tests/sim/TempWorld.h"

namespace zp::sim {
namespace {

// Drives the print simulation with hand-picked clock values, so a 100 ms job can be followed to
// the millisecond without waiting. The queue tests put jobs on a computer, change the switching,
// the offline mark or the power, and call SettlePrintJobs with later and later times; the queue
// and the switch's busy bit then show what happened. The last test goes through a world file and
// the real clock instead.
constexpr const char* kQueue = "Tessaly Laser 1220";

// Two computers, a printer on port 2 switched to computer 1, printMs 100.
World PrinterWorld() {
    World w = NewWorld(2);
    std::string error;
    EXPECT_TRUE(PlugDevice(w, "2", "printer", error)) << error;
    w.printMs = 100;
    return w;
}

// The reference points into w, so a test can change the queue through it. A missing queue fails
// the test and falls back to the first printer, which needs the computer to have at least one.
Printer& Queue(World& w, int pc) {
    for (Printer& p : w.computer(pc)->printers)
        if (p.name == kQueue) return p;
    ADD_FAILURE() << "no queue on computer " << pc;
    return w.computer(pc)->printers.front();
}

bool Busy(const World& w) { return (ControlValue(w, 0, 1, 0) & 0x20) != 0; }

TEST(PrintJobs, APluggedPrinterGetsAUsbQueueOnEveryComputerOnce) {
    World w = PrinterWorld();
    std::string error;
    // Plugging the same printer again must find the queue left from the first time: a plug that
    // added one blindly would make the count below 2.
    ASSERT_TRUE(UnplugDevice(w, "2", error));
    ASSERT_TRUE(PlugDevice(w, "2", "printer", error));
    for (int pc : {1, 2}) {
        int queues = 0;
        for (const Printer& p : w.computer(pc)->printers) {
            if (p.switchPort != "2") continue;
            ++queues;
            EXPECT_EQ(p.name, kQueue);
            EXPECT_EQ(p.driver, kQueue);
            EXPECT_EQ(p.port, "USB001");
        }
        EXPECT_EQ(queues, 1) << "computer " << pc;
    }
}

TEST(PrintJobs, AJobPrintsOnlyWhileItsPrinterIsSwitchedToItsComputer) {
    World w = PrinterWorld();
    std::string error;
    ASSERT_TRUE(QueuePrintJob(w, 2, kQueue, "a", error));
    ASSERT_TRUE(QueuePrintJob(w, 2, kQueue, "b", error));
    SettlePrintJobs(w, 1000);
    EXPECT_EQ(Queue(w, 2).jobs.size(), 2u);
    EXPECT_FALSE(Busy(w));

    ASSERT_TRUE(SwitchPortTo(w, "2", 2, error));
    SettlePrintJobs(w, 2000);
    EXPECT_TRUE(Busy(w));
    // Job a started at 2000 and takes 100 ms, so at 2099 it is still one millisecond short.
    SettlePrintJobs(w, 2099);
    EXPECT_EQ(Queue(w, 2).jobs.size(), 2u);
    // One after the other: the second starts when the first is done.
    SettlePrintJobs(w, 2150);
    ASSERT_EQ(Queue(w, 2).jobs.size(), 1u);
    EXPECT_EQ(Queue(w, 2).jobs.front().document, "b");
    EXPECT_TRUE(Busy(w));

    // Switched away mid-job: it waits and starts again from the beginning.
    ASSERT_TRUE(SwitchPortTo(w, "2", 1, error));
    // Job b started no earlier than 2100, so at 2180 it cannot be finished: it is cut off, not
    // done.
    SettlePrintJobs(w, 2180);
    EXPECT_FALSE(Busy(w));
    EXPECT_EQ(Queue(w, 2).jobs.front().printingSinceMs, 0);
    ASSERT_TRUE(SwitchPortTo(w, "2", 2, error));
    SettlePrintJobs(w, 5000);
    // The restart at 5000 counts the full 100 ms again: the job is still there at 5099 and gone at
    // exactly 5100.
    SettlePrintJobs(w, 5099);
    EXPECT_EQ(Queue(w, 2).jobs.size(), 1u);
    SettlePrintJobs(w, 5100);
    EXPECT_TRUE(Queue(w, 2).jobs.empty());
    EXPECT_FALSE(Busy(w));
}

TEST(PrintJobs, WorkingOfflineOrSwitchedOffHoldsTheQueue) {
    World w = PrinterWorld();
    std::string error;
    ASSERT_TRUE(SwitchPortTo(w, "2", 2, error));
    ASSERT_TRUE(QueuePrintJob(w, 2, kQueue, "a", error));
    Queue(w, 2).workOffline = true;
    SettlePrintJobs(w, 1000);
    SettlePrintJobs(w, 9000);
    EXPECT_EQ(Queue(w, 2).jobs.size(), 1u);
    // The offline mark is lifted before the power goes, so that only the power can hold the job
    // now.
    Queue(w, 2).workOffline = false;
    w.computer(2)->power = false;
    SettlePrintJobs(w, 10000);
    SettlePrintJobs(w, 19000);
    EXPECT_EQ(Queue(w, 2).jobs.size(), 1u);
    EXPECT_FALSE(Busy(w));
}

// A reader sees the job gone once its time is up, though nobody wrote the world since:
// a plain read and a computer's snapshot (which is otherwise handed out again) alike.
TEST(PrintJobs, AReadingSeesTheJobLeaveWithoutAWrite) {
    TempWorld world(2);
    const StateFile file = world.file();
    ASSERT_TRUE(world.Edit([](World& w, std::string& e) {
        w.printMs = 50;
        return PlugDevice(w, "2", "printer", e) && SwitchPortTo(w, "2", 2, e);
    }));
    for (const bool snapshot : {false, true}) {
        const auto read = [&] {
            if (!snapshot) return world.Load();
            const std::shared_ptr<const Snapshot> s = Snapshot::Take(file, 2);
            return s ? s->world : World{};
        };
        ASSERT_TRUE(world.Edit([](World& w, std::string& e) { return QueuePrintJob(w, 2, kQueue, "a", e); }));
        World now = read();
        EXPECT_EQ(Queue(now, 2).jobs.size(), 1u) << snapshot;
        EXPECT_TRUE(Busy(now)) << snapshot;
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        now = read();
        EXPECT_TRUE(Queue(now, 2).jobs.empty()) << snapshot;
        EXPECT_FALSE(Busy(now)) << snapshot;
    }
}

}  // namespace
}  // namespace zp::sim
