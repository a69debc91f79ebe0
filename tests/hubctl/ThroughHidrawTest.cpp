// The control library over the hidraw backend and a fake kernel: the Windows buffer
// layout reaches the device unchanged, numbered or not.
#include <gtest/gtest.h>

#include <sys/ioctl.h>  // before linux/hidraw.h, which uses its macros
#include <linux/hidraw.h>

#include <memory>

#include "FakeHidrawKernel.h"
#include "hubctl/ZellportHID.h"
#include "platform/hid/linux/HidrawAccess.h"

namespace {

// Feature report 1: the seventeen switch usages, a byte each; input 2, output 3; feature
// report 4: two 16-bit values, usages 0x80..0x81 (shorter than report 1).
const std::vector<std::uint8_t> kNumbered = {
    0x06, 0x00, 0xff, 0x09, 0x01, 0xa1, 0x01, 0x85, 0x01, 0x15, 0x00, 0x26, 0xff, 0x00, 0x75, 0x08,
    0x95, 0x01, 0x09, 0x12, 0xb1, 0x02, 0x09, 0x13, 0xb1, 0x02, 0x09, 0x1a, 0xb1, 0x02, 0x09, 0x1b,
    0xb1, 0x02, 0x09, 0x22, 0xb1, 0x02, 0x09, 0x23, 0xb1, 0x02, 0x09, 0x2a, 0xb1, 0x02, 0x09, 0x2b,
    0xb1, 0x02, 0x09, 0x32, 0xb1, 0x02, 0x09, 0x33, 0xb1, 0x02, 0x09, 0x3a, 0xb1, 0x02, 0x09, 0x3b,
    0xb1, 0x02, 0x09, 0x42, 0xb1, 0x02, 0x09, 0x43, 0xb1, 0x02, 0x09, 0x4a, 0xb1, 0x02, 0x09, 0x4b,
    0xb1, 0x02, 0x09, 0xec, 0xb1, 0x02, 0x85, 0x02, 0x95, 0x08, 0x09, 0x02, 0x81, 0x02, 0x85, 0x03,
    0x09, 0x03, 0x91, 0x02, 0x85, 0x04, 0x75, 0x10, 0x95, 0x02, 0x27, 0xff, 0xff, 0x00, 0x00, 0x19,
    0x80, 0x29, 0x81, 0xb1, 0x02, 0xc0};

class ThroughHidrawTest : public ::testing::Test {
protected:
    void SetUp() override { startHandles = zp::OpenHandleCount(); }
    void TearDown() override {
        EXPECT_EQ(zp::OpenHandleCount(), startHandles);
        EXPECT_EQ(kernel->openCount(), 0u);
    }
    std::shared_ptr<FakeHidrawKernel> kernel = std::make_shared<FakeHidrawKernel>();
    zp::hid::HidrawAccess access{kernel};
    std::size_t startHandles = 0;
};

TEST_F(ThroughHidrawTest, NumberedSwitchReadsEveryReportOnceAndWritesOne) {
    FakeHidrawNode node;
    node.descriptor = kNumbered;
    node.features[1] = {0x11, 0x18, 0x1f, 0x26, 0x2d, 0x34, 0x3b, 0x42, 0x49,
                        0x50, 0x57, 0x5e, 0x65, 0x6c, 0x73, 0x7a, 0x81};
    node.features[4] = {0x41, 0x48, 0x4f, 0x56};
    kernel->nodes["/dev/hidraw0"] = node;
    const zp::Handle handle = access.Open("/dev/hidraw0");
    ASSERT_NE(handle, nullptr);

    HubFeatures features{};
    ASSERT_EQ(GetDEDOruFeatures(handle, &features), 1);
    const std::uint32_t expected[9] = {0x11, 0x2d, 0x49, 0x65, 0x1f, 0x3b, 0x57, 0x73, 0x81};
    for (int slot = 0; slot < 9; ++slot) EXPECT_EQ(features.entries[slot].value, expected[slot]) << slot;
    std::vector<unsigned long> requests;
    for (const auto& call : kernel->calls) {
        if (!call.sent.empty()) requests.push_back(call.request);
    }
    // Both reads ask for the longest feature report; report 4 answers with 5 bytes.
    EXPECT_EQ(requests, (std::vector<unsigned long>{HIDIOCGFEATURE(18), HIDIOCGFEATURE(18)}));

    ASSERT_EQ(SetDEDOruFeatures(handle, 43, 4), 1);  // assign port 1 to computer 4
    EXPECT_EQ(kernel->calls.back().request, static_cast<unsigned long>(HIDIOCSFEATURE(18)));
    std::vector<std::uint8_t> sent(18, 0);
    sent[0] = 1;
    sent[8] = 4;
    EXPECT_EQ(kernel->calls.back().sent, sent);
    // A value of the shorter report 4 goes out at that report's five bytes.
    ASSERT_EQ(SetDEDOruFeatures(handle, 0x81, 0x1234), 1);
    EXPECT_EQ(kernel->calls.back().request, static_cast<unsigned long>(HIDIOCSFEATURE(5)));
    EXPECT_EQ(kernel->calls.back().sent, (std::vector<std::uint8_t>{4, 0, 0, 0x34, 0x12}));
    zp::CloseHandle(handle);
}

TEST_F(ThroughHidrawTest, UnnumberedSwitchKeepsReportIdZeroInByteZero) {
    FakeHidrawNode node;
    node.numbered = false;
    node.descriptor = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08,
                       0x95, 0x01, 0x09, 0x12, 0xB1, 0x02, 0x09, 0x1A, 0xB1, 0x02, 0x09, 0x1B, 0xB1, 0x02, 0xC0};
    node.features[0] = {0x4B, 0x25, 0x00};
    kernel->nodes["/dev/hidraw1"] = node;
    const zp::Handle handle = access.Open("/dev/hidraw1");
    ASSERT_NE(handle, nullptr);
    HubFeatures features{};
    ASSERT_EQ(GetDEDOruFeatures(handle, &features), 1);
    EXPECT_EQ(features.entries[0].value, 0x4Bu);
    EXPECT_EQ(features.entries[4].value, 0x25u);
    ASSERT_EQ(SetDEDOruFeatures(handle, 27, 3), 1);
    EXPECT_EQ(kernel->calls.back().sent, (std::vector<std::uint8_t>{0, 0, 0, 3}));
    zp::CloseHandle(handle);
}

}  // namespace
