// A tree that carries the kernel's event number is read once and kept while the number
// stands; every plug and unplug moves it, and the next call answers for the new tree
// even when no device event reached the program.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "PortQuery.h"
#include "UsbTreeFixture.h"
#include "usbtopo/USBZellport.h"

namespace zp::testing {
namespace {

namespace fs = std::filesystem;

const char* kTree = "device usb1 vid=1d6b pid=0002 class=09 maxchild=4\n  iface 0 09/00/00 driver=hub\n";
const char* kPrinter =
    "device 1-3 vid=04b8 pid=0005 strings=1,2,0 product=\"Printer A\"\n  iface 0 07/01/02 driver=usblp\n";

class KeptTree : public UsbTreeFixture {
protected:
    void SetUp() override {
        UsbTreeFixture::SetUp();
        root_ = scratch_.path() / "sys";
        std::string error;
        ASSERT_TRUE(BuildUsbTree(kTree, root_, error)) << error;
        fs::create_directories(root_ / "kernel");
        SetSeqnum("100");
        Install(root_);
        std::int32_t ports = 0;
        hub_.reset(InitializeAndGetPorts(&ports, 0));
        ASSERT_TRUE(hub_);
    }
    void TearDown() override {
        hub_.reset();
        UsbTreeFixture::TearDown();
    }

    void SetSeqnum(const std::string& text) { std::ofstream(root_ / "kernel" / "uevent_seqnum") << text << "\n"; }
    void Plug() {
        std::string error;
        ASSERT_TRUE(BuildUsbTree(kPrinter, root_, error)) << error;
    }
    void Unplug() { fs::remove_all(root_ / "bus" / "usb" / "devices" / "1-3"); }
    std::int32_t StatusOfPort3() { return QueryPort(hub_.get(), 3).status; }
    std::string NameOfPort3() {
        const char* name = GetDeviceName(hub_.get(), 3);
        return name ? name : "";
    }

    fs::path root_;
    ReturnedHandle hub_;  // the root hub
};

TEST_F(KeptTree, PlugAndUnplugWithoutAnEventAreSeenThroughTheEventNumber) {
    ASSERT_EQ(StatusOfPort3(), PortNoDevice);
    Plug();
    SetSeqnum("101");  // the kernel's add event, which the program did not receive
    EXPECT_EQ(StatusOfPort3(), PortDevice);
    EXPECT_EQ(NameOfPort3(), "Printer A");
    Unplug();
    SetSeqnum("102");
    EXPECT_EQ(StatusOfPort3(), PortNoDevice);
    EXPECT_EQ(NameOfPort3(), "");
}

TEST_F(KeptTree, ADeviceEventForgetsWhatWasKept) {
    ASSERT_EQ(StatusOfPort3(), PortNoDevice);
    Plug();
    host_->Invalidate();
    database_->Invalidate();
    EXPECT_EQ(StatusOfPort3(), PortDevice);
    EXPECT_EQ(NameOfPort3(), "Printer A");
}

TEST_F(KeptTree, AnEventNumberThatCannotBeReadKeepsNothing) {
    ASSERT_EQ(StatusOfPort3(), PortNoDevice);
    Plug();
    SetSeqnum("not a number");
    EXPECT_EQ(StatusOfPort3(), PortDevice);
    Unplug();
    EXPECT_EQ(StatusOfPort3(), PortNoDevice);
}

// While the number stands the kept answers are used: the only way to see that from
// outside is a change the kernel never makes without an event.
TEST_F(KeptTree, AnUnchangedEventNumberAnswersFromWhatWasRead) {
    ASSERT_EQ(StatusOfPort3(), PortNoDevice);
    Plug();
    EXPECT_EQ(StatusOfPort3(), PortNoDevice);
    SetSeqnum("101");
    EXPECT_EQ(StatusOfPort3(), PortDevice);
}

TEST_F(KeptTree, AFifoInTheEventNumbersPlaceIsNotWaitedFor) {
    hub_.reset();
    fs::remove(root_ / "kernel" / "uevent_seqnum");
    ASSERT_EQ(::mkfifo((root_ / "kernel" / "uevent_seqnum").c_str(), 0644), 0);
    ::alarm(10);  // a wait on the FIFO ends the test here
    Install(root_);
    std::int32_t ports = 0;
    hub_.reset(InitializeAndGetPorts(&ports, 0));
    ASSERT_TRUE(hub_);
    Plug();
    EXPECT_EQ(StatusOfPort3(), PortDevice) << "nothing is kept without a number";
    ::alarm(0);
}

}  // namespace
}  // namespace zp::testing
