// One simulated computer's spooler: its printers as the world file lists them, and the
// changes the program makes written back into the file.
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include "sim/SimSpooler.h"
#include "sim/WorldEdits.h"
#include "tests/sim/TempWorld.h"

namespace zp::sim {
namespace {

// Whether a write has woken the descriptor, without waiting.
bool Woken(int fd) {
    // A zero timeout makes poll return at once, so a missing wake reads as false instead of
    // stalling the test. The POLLIN test is needed because poll also returns 1 when it has only an
    // error or hang-up to report.
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
}

// Each test gets its own world file with two computers and a spooler for computer 2. Edits through
// world_ stand for another writer, while spooler_ reaches the same world through its own
// StateFile.
class SimSpoolerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world_.Edit([](World& w, std::string&) {
            // Index 1 is computer 2. The new queue lands behind "Office Laser", so the tests find
            // it at printers[1]: not the default, working offline, without jobs.
            w.computers[1].printers.push_back({"Tessaly-1220", "Tessaly Laser 1220 PS", "USB001", "", 0x40, false, true, {}});
            return true;
        }));
    }
    // Reads the file afresh on each call, so an expectation sees what was really written. The
    // reference points into loaded_, which the next call overwrites, so don't keep it across
    // calls.
    const Computer& Two() const {
        loaded_ = world_.Load();
        return *loaded_.computer(2);
    }
    TempWorld world_{2};
    // Must stay declared after world_, since members are initialised in declaration order and this
    // one needs the file.
    SimSpooler spooler_{world_.file(), 2};
    mutable World loaded_;
};

TEST_F(SimSpoolerTest, PrintersAndTheDefaultAsTheWorldListsThem) {
    std::vector<spool::PrinterInfo> printers;
    ASSERT_TRUE(spooler_.EnumPrinters(spool::EnumScope::Local, printers));
    ASSERT_EQ(printers.size(), 2u);
    EXPECT_EQ(printers[0].name, "Office Laser");
    EXPECT_EQ(printers[0].attributes, spool::kAttributeDefault);
    EXPECT_EQ(printers[1].driver, "Tessaly Laser 1220 PS");
    EXPECT_EQ(printers[1].port, "USB001");
    // The offline state is a flag of its own in the world and is merged into the stored 0x40 only
    // in what the spooler reports.
    EXPECT_EQ(printers[1].attributes, 0x40u | spool::kAttributeWorkOffline);
    ASSERT_TRUE(spooler_.EnumPrinters(spool::EnumScope::Default, printers));
    ASSERT_EQ(printers.size(), 1u);
    EXPECT_EQ(printers[0].name, "Office Laser");

    // A computer the world does not hold has no spooler to read.
    SimSpooler nobody(world_.file(), 4);
    EXPECT_FALSE(nobody.EnumPrinters(spool::EnumScope::Local, printers));
    std::string name;
    EXPECT_FALSE(nobody.GetDefaultPrinterName(name));
}

TEST_F(SimSpoolerTest, TheDefaultIsSetByNameOrByTheDefaultAttribute) {
    ASSERT_TRUE(spooler_.SetDefaultPrinterName("Tessaly-1220"));
    EXPECT_TRUE(Two().printers[1].isDefault);
    EXPECT_FALSE(Two().printers[0].isDefault);
    // An unknown name is refused and the earlier default stays.
    EXPECT_FALSE(spooler_.SetDefaultPrinterName("No such queue"));
    EXPECT_TRUE(Two().printers[1].isDefault);

    auto office = spooler_.OpenPrinter("Office Laser", spool::Access::Default);
    ASSERT_NE(office, nullptr);
    spool::PrinterInfo info;
    ASSERT_TRUE(office->GetInfo(info));
    // The attributes just read are passed back with the default bit added, so the call changes
    // nothing else. Setting that bit also takes the default away from the other queue.
    ASSERT_TRUE(office->SetAttributes(info.attributes | spool::kAttributeDefault));
    std::string name;
    ASSERT_TRUE(spooler_.GetDefaultPrinterName(name));
    EXPECT_EQ(name, "Office Laser");
    EXPECT_FALSE(Two().printers[1].isDefault);
    EXPECT_EQ(spooler_.OpenPrinter("No such queue", spool::Access::Default), nullptr);
}

TEST_F(SimSpoolerTest, TheWaitingStatusBringsAPrinterBackOnline) {
    auto printer = spooler_.OpenPrinter("Tessaly-1220", spool::Access::AllAccess);
    ASSERT_NE(printer, nullptr);
    EXPECT_TRUE(Two().printers[1].workOffline);
    ASSERT_TRUE(printer->SetStatus(spool::kStatusWaiting));
    EXPECT_FALSE(Two().printers[1].workOffline);
    // Only the offline flag is cleared; the stored attributes keep their 0x40.
    EXPECT_EQ(Two().printers[1].attributes, 0x40u);
}

TEST_F(SimSpoolerTest, AChangeWatchReportsJobsAddedAndRemoved) {
    auto printer = spooler_.OpenPrinter("Tessaly-1220", spool::Access::Default);
    ASSERT_NE(printer, nullptr);
    auto watch = printer->WatchChanges(spool::kChangeDeleteJob);
    ASSERT_NE(watch, nullptr);
    EXPECT_FALSE(watch->Signalled());
    ASSERT_TRUE(world_.Edit([](World& w, std::string& e) { return QueuePrintJob(w, 2, "Tessaly-1220", "letter", e); }));
    EXPECT_TRUE(watch->Signalled());
    std::uint32_t flags = 0;
    // Starts as true so that the check below proves Next wrote it.
    bool discarded = true;
    ASSERT_TRUE(watch->Next(flags, false, discarded));
    // The watch was asked for deletions only, yet the added job is reported too.
    EXPECT_EQ(flags, spool::kChangeAddJob);
    EXPECT_FALSE(discarded);
    // Next has consumed the change, so the same job is not signalled twice.
    EXPECT_FALSE(watch->Signalled());
    ASSERT_TRUE(world_.Edit([](World& w, std::string&) {
        w.computer(2)->printers[1].jobs.clear();
        return true;
    }));
    ASSERT_TRUE(watch->Next(flags, false, discarded));
    EXPECT_EQ(flags, spool::kChangeDeleteJob);
}

// The spooler thread sleeps on the watch's descriptor: a write in the world's folder wakes
// it; while a job is under way (it ends by time, with no write) and for a world behind a
// link (written in another folder) there is none, and the watch is asked every cycle.
TEST_F(SimSpoolerTest, AQuietWatchIsWokenByAWriteAndAJobUnderWayIsLookedAtEveryCycle) {
    auto printer = spooler_.OpenPrinter("Tessaly-1220", spool::Access::Default);
    ASSERT_NE(printer, nullptr);
    auto watch = printer->WatchChanges(spool::kChangeDeleteJob);
    ASSERT_NE(watch, nullptr);
    const int fd = watch->ReadyDescriptor();
    ASSERT_GE(fd, 0);
    EXPECT_GT(watch->QuietLimit().count(), 0);
    EXPECT_FALSE(Woken(fd));

    ASSERT_TRUE(world_.Edit([](World& w, std::string& e) { return QueuePrintJob(w, 2, "Tessaly-1220", "letter", e); }));
    // Must come before Signalled, which drains the descriptor.
    EXPECT_TRUE(Woken(fd)) << "another writer's job wakes the thread";
    EXPECT_TRUE(watch->Signalled());
    EXPECT_FALSE(Woken(fd)) << "the look took the wake";
    std::uint32_t flags = 0;
    bool discarded = false;
    ASSERT_TRUE(watch->Next(flags, false, discarded));
    EXPECT_EQ(watch->ReadyDescriptor(), -1) << "a job under way";

    ASSERT_TRUE(world_.Edit([](World& w, std::string&) {
        w.computer(2)->printers[1].jobs.clear();
        return true;
    }));
    ASSERT_TRUE(watch->Signalled());
    ASSERT_TRUE(watch->Next(flags, false, discarded));
    // The watch gives back the same descriptor as before the job, not a new one.
    EXPECT_EQ(watch->ReadyDescriptor(), fd) << "quiet again";

    const std::string link = world_.folder() + "/linked.json";
    ASSERT_EQ(::symlink(world_.path().c_str(), link.c_str()), 0);
    // The queue is empty again by now, so only the link can account for the -1 below.
    SimSpooler linked(StateFile(link), 2);
    auto behindLink = linked.OpenPrinter("Tessaly-1220", spool::Access::Default);
    ASSERT_NE(behindLink, nullptr);
    auto linkedWatch = behindLink->WatchChanges(spool::kChangeDeleteJob);
    ASSERT_NE(linkedWatch, nullptr);
    EXPECT_EQ(linkedWatch->ReadyDescriptor(), -1) << "a world behind a link";
}

}  // namespace
}  // namespace zp::sim
