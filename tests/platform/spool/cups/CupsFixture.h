// A private scheduler per test with three queues: two USB printers and, listed first,
// a file queue whose driver text equals the first USB printer's. Started after Base's
// own set-up and stopped after Base's own tear-down.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "tests/platform/spool/cups/PrivateCupsd.h"

template <typename Base>
class WithPrivateCupsQueues : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        systemBefore = cupsd.SystemSnapshot();
        std::string why;
        if (!cupsd.Start(why)) {
            // As root the scheduler must run; elsewhere it may be refused what it needs.
            if (::getuid() == 0) FAIL() << "private cupsd: " << why;
            GTEST_SKIP() << "private cupsd cannot start here: " << why;
        }
        ASSERT_TRUE(cupsd.AddQueue("A_File_Acme", "file:///dev/null", "Acme", "LaserJet 1000", why)) << why;
        ASSERT_TRUE(cupsd.AddQueue("Acme_LaserJet_1000", "usb://Acme/LaserJet%201000?serial=ACME1", "Acme",
                                   "LaserJet 1000", why)) << why;
        ASSERT_TRUE(cupsd.AddQueue("Bravo_InkJet_200", "usb://Bravo/InkJet%20200?serial=BRAVO2", "Bravo",
                                   "InkJet 200", why)) << why;
    }

    void TearDown() override {
        Base::TearDown();
        cupsd.Stop();
        EXPECT_EQ(cupsd.SystemSnapshot(), systemBefore) << "the system's CUPS setup changed";
    }

    PrivateCupsd cupsd;
    std::string systemBefore;
};

using CupsFixture = WithPrivateCupsQueues<::testing::Test>;
