// The hidraw backend against a fake kernel: request codes, lengths and buffers.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>  // before linux/hidraw.h, which uses its macros
#include <linux/hidraw.h>

#include <memory>

#include "FakeHidrawKernel.h"
#include "platform/hid/linux/HidrawAccess.h"

using zp::hid::Device;
using zp::hid::HidrawAccess;

namespace {

// Puts one fake hidraw node behind a real HidrawAccess and checks both ends of the path. A test
// edits the node, opens it through access, calls the Device found behind the handle, and then
// reads from kernel->calls which request code and bytes arrived. Kernel and access are built anew
// for each test, so edits do not carry over. Tests close their handles themselves; TearDown fails
// the ones that leave a handle or descriptor open.
class HidrawAccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        FakeHidrawNode node;
        // As a signed 16-bit number 0x8086 is -32634, so an id widened without going back to
        // unsigned would not compare equal to 0x8086.
        node.vendor = 0x8086;   // above 0x7FFF: negative as the kernel's __s16
        node.product = 0xF00D;
        // An empty vendor collection: it declares no feature report, although the node answers for
        // report 1. Tests that depend on declared lengths replace it.
        node.descriptor = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0xC0};
        node.features[1] = {0x11, 0x22, 0x33};
        kernel->nodes["/dev/hidraw3"] = node;
        // A baseline instead of zero, because the handle count is not tied to this fixture.
        startHandles = zp::OpenHandleCount();
    }
    void TearDown() override {
        // Two separate counts: a handle released without closing its descriptor passes the first
        // check and fails the second.
        EXPECT_EQ(zp::OpenHandleCount(), startHandles);
        EXPECT_EQ(kernel->openCount(), 0u);
    }

    zp::Handle OpenNode(const char* path = "/dev/hidraw3") { return access.Open(path); }

    // Has to stay above access, whose initializer copies this pointer; members are initialized in
    // declaration order.
    std::shared_ptr<FakeHidrawKernel> kernel = std::make_shared<FakeHidrawKernel>();
    HidrawAccess access{kernel};
    std::size_t startHandles = 0;
};

TEST_F(HidrawAccessTest, OpensReadWriteCloseOnExecAndClosesWithTheHandle) {
    const zp::Handle handle = OpenNode();
    ASSERT_TRUE(zp::IsUsableHandle(handle));
    ASSERT_EQ(kernel->openFlags.size(), 1u);
    const int flags = kernel->openFlags[0];
    // The access mode is a value under a mask, not a single bit, so it is compared and not merely
    // tested for being set.
    EXPECT_EQ(flags & O_ACCMODE, O_RDWR);
    EXPECT_TRUE(flags & O_CLOEXEC);
    EXPECT_TRUE(flags & O_NONBLOCK) << "whatever stands at the path cannot stall the open";
    // Without O_NOCTTY, opening a terminal could make it the controlling terminal of the process.
    EXPECT_TRUE(flags & O_NOCTTY);
    EXPECT_EQ(kernel->openCount(), 1u);

    zp::hid::Attributes attributes;
    ASSERT_TRUE(zp::LookupHandleAs<Device>(handle)->GetAttributes(attributes));
    EXPECT_EQ(attributes.vendorId, 0x8086);
    EXPECT_EQ(attributes.productId, 0xF00D);
    EXPECT_TRUE(zp::CloseHandle(handle));
}

TEST_F(HidrawAccessTest, RefusesMissingPathsAndNodesThatAreNotHidraw) {
    kernel->nodes["/dev/ttyS0"].isHidraw = false;
    // The copy still accepts the hidraw ioctls, so the refusal below has to come from the
    // character device check.
    kernel->nodes["/tmp/hidraw3"] = kernel->nodes["/dev/hidraw3"];
    kernel->nodes["/tmp/hidraw3"].isCharacterDevice = false;
    EXPECT_EQ(OpenNode("/tmp/hidraw3"), nullptr) << "answers as a node, but is a plain file";
    EXPECT_EQ(OpenNode("/dev/hidraw9"), nullptr);
    EXPECT_EQ(OpenNode(""), nullptr);
    // The 14 characters are the 12 of the valid path, a NUL and an x. Cut at the NUL the path
    // would name the existing node, so the full length has to be examined. OpenNode takes a C
    // string and could not pass this on.
    EXPECT_EQ(access.Open(std::string_view("/dev/hidraw3\0x", 14)), nullptr);
    EXPECT_EQ(OpenNode("/dev/ttyS0"), nullptr);  // opened, asked, closed again
}

TEST_F(HidrawAccessTest, ReportDescriptorIsFetchedWithinTheKernelsLimit) {
    const zp::Handle handle = OpenNode();
    Device* device = zp::LookupHandleAs<Device>(handle);
    std::vector<std::uint8_t> descriptor;
    ASSERT_TRUE(device->GetReportDescriptor(descriptor));
    EXPECT_EQ(descriptor, kernel->nodes["/dev/hidraw3"].descriptor);

    // The node changes while the handle stays open, so the call has to ask the kernel again: it
    // must see 4095 bytes, not the 8 from before.
    kernel->nodes["/dev/hidraw3"].descriptor.assign(4095, 0x00);
    EXPECT_TRUE(device->GetReportDescriptor(descriptor));
    EXPECT_EQ(descriptor.size(), 4095u);
    // One byte more than the longest accepted descriptor. The last recorded call is then still the
    // size query, not a fetch of the content.
    kernel->nodes["/dev/hidraw3"].descriptor.assign(4096, 0x00);
    EXPECT_FALSE(device->GetReportDescriptor(descriptor));
    EXPECT_EQ(kernel->calls.back().request, static_cast<unsigned long>(HIDIOCGRDESCSIZE));  // never asked for more
    zp::CloseHandle(handle);
}

TEST_F(HidrawAccessTest, FeatureReportsUseTheLengthInTheRequestCode) {
    const zp::Handle handle = OpenNode();
    Device* device = zp::LookupHandleAs<Device>(handle);
    // Four bytes: the report id, then room for the three payload bytes of features[1]. The request
    // code carries the same 4.
    std::vector<std::uint8_t> report = {1, 0, 0, 0};
    ASSERT_TRUE(device->GetFeature(report));
    EXPECT_EQ(kernel->calls.back().request, static_cast<unsigned long>(HIDIOCGFEATURE(4)));
    EXPECT_EQ(kernel->calls.back().sent, (std::vector<std::uint8_t>{1, 0, 0, 0}));
    EXPECT_EQ(report, (std::vector<std::uint8_t>{1, 0x11, 0x22, 0x33}));

    const std::vector<std::uint8_t> update = {1, 0xAA, 0xBB, 0xCC};
    ASSERT_TRUE(device->SetFeature(update));
    EXPECT_EQ(kernel->calls.back().request, static_cast<unsigned long>(HIDIOCSFEATURE(4)));
    EXPECT_EQ(kernel->calls.back().sent, update);
    // The node stores the payload without the id byte, so four bytes sent leave three here.
    EXPECT_EQ(kernel->nodes["/dev/hidraw3"].features[1], (std::vector<std::uint8_t>{0xAA, 0xBB, 0xCC}));
    zp::CloseHandle(handle);
}

TEST_F(HidrawAccessTest, ShortUndeclaredAndOutOfRangeFeatureReportsFail) {
    const zp::Handle handle = OpenNode();
    Device* device = zp::LookupHandleAs<Device>(handle);
    // With no declared length for report 1 in the fixture's descriptor, an answer shorter than the
    // buffer counts as a failure.
    std::vector<std::uint8_t> longer = {1, 0, 0, 0, 0};  // the device answers 4 of 5 bytes
    EXPECT_FALSE(device->GetFeature(longer));
    std::vector<std::uint8_t> undeclared = {7, 0, 0, 0};
    EXPECT_FALSE(device->GetFeature(undeclared));
    EXPECT_FALSE(device->SetFeature(undeclared));

    // The remaining lengths have to be refused before any ioctl is issued, which the unchanged
    // call count shows.
    const std::size_t callsBefore = kernel->calls.size();
    // An id with no payload byte after it.
    std::vector<std::uint8_t> tooShort = {1};
    // The common Linux encoding has 14 bits for the size, so 16383 is the largest length and 16384
    // would run into the direction bits.
    std::vector<std::uint8_t> tooLong(16384, 0);  // does not fit the request code's size field
    // Report 1 exists on the node, so the length is what gets this buffer refused.
    tooLong[0] = 1;
    EXPECT_FALSE(device->GetFeature(tooShort));
    EXPECT_FALSE(device->GetFeature(tooLong));
    EXPECT_FALSE(device->SetFeature(tooLong));
    EXPECT_EQ(kernel->calls.size(), callsBefore);
    zp::CloseHandle(handle);
}

TEST_F(HidrawAccessTest, ShorterReportIdsAreCompleteAtTheirDeclaredLength) {
    FakeHidrawNode& node = kernel->nodes["/dev/hidraw3"];
    // Feature report 1: three bytes; feature report 4: one byte. The buffer is 4 long.
    node.descriptor = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x85, 0x01, 0x95, 0x03,
                       0x09, 0x12, 0xB1, 0x02, 0x85, 0x04, 0x95, 0x01, 0x09, 0x13, 0xB1, 0x02, 0xC0};
    node.features[4] = {0x44};
    const zp::Handle handle = OpenNode();
    Device* device = zp::LookupHandleAs<Device>(handle);
    // The 0xEE filler makes the tail visible: the kernel answers two bytes, and the two after them
    // must come back as zero, not as leftovers.
    std::vector<std::uint8_t> report = {4, 0, 0xEE, 0xEE};
    ASSERT_TRUE(device->GetFeature(report));
    EXPECT_EQ(report, (std::vector<std::uint8_t>{4, 0x44, 0, 0}));

    node.features[1] = {0x11, 0x22};  // one byte short of what report 1 declares
    report = {1, 0, 0, 0};
    // Three bytes came back, more than the two accepted for report 4, yet the call fails: the
    // measure is the declared length of the requested id.
    EXPECT_FALSE(device->GetFeature(report));
    zp::CloseHandle(handle);
}

TEST_F(HidrawAccessTest, FeatureReportsAreSentAtTheirReportIdsDeclaredLength) {
    FakeHidrawNode& node = kernel->nodes["/dev/hidraw3"];
    // Feature report 1: three bytes; feature report 4: one byte. The buffer is 4 long.
    node.descriptor = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x85, 0x01, 0x95, 0x03,
                       0x09, 0x12, 0xB1, 0x02, 0x85, 0x04, 0x95, 0x01, 0x09, 0x13, 0xB1, 0x02, 0xC0};
    node.features[4] = {0x00};
    const zp::Handle handle = OpenNode();
    Device* device = zp::LookupHandleAs<Device>(handle);
    struct Case {
        std::vector<std::uint8_t> buffer;
        unsigned long request;
        std::vector<std::uint8_t> sent;
    };
    const Case cases[] = {
        {{4, 0x44, 0, 0}, HIDIOCSFEATURE(2), {4, 0x44}},                  // shorter id: cut to its length
        {{1, 0xAA, 0xBB, 0xCC}, HIDIOCSFEATURE(4), {1, 0xAA, 0xBB, 0xCC}},  // the longest: whole
        {{7, 1, 0, 0}, HIDIOCSFEATURE(4), {7, 1, 0, 0}},                  // undeclared: as it stands
        {{4, 0x45}, HIDIOCSFEATURE(2), {4, 0x45}},                        // already exact
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.buffer[0]));
        // The result is not checked, since report 7 does not exist on the node; the row is about
        // what reached the ioctl.
        device->SetFeature(c.buffer);
        EXPECT_EQ(kernel->calls.back().request, c.request);
        EXPECT_EQ(kernel->calls.back().sent, c.sent);
    }
    // The last row's 0x45 has replaced the 0x44 of the first, and the stored payload is one byte
    // without padding.
    EXPECT_EQ(node.features[4], (std::vector<std::uint8_t>{0x45}));
    zp::CloseHandle(handle);
}

TEST_F(HidrawAccessTest, UnnumberedReportsKeepByteZero) {
    FakeHidrawNode& node = kernel->nodes["/dev/hidraw3"];
    node.numbered = false;
    // Removes report 1, leaving report 0 as the one the node can answer.
    node.features.clear();
    node.features[0] = {0x42, 0x43};
    const zp::Handle handle = OpenNode();
    Device* device = zp::LookupHandleAs<Device>(handle);
    // Byte 0 stays in the buffer as a zero id, so two payload bytes need a length of 3.
    std::vector<std::uint8_t> report = {0, 0, 0};
    ASSERT_TRUE(device->GetFeature(report));
    EXPECT_EQ(report, (std::vector<std::uint8_t>{0, 0x42, 0x43}));
    ASSERT_TRUE(device->SetFeature(std::vector<std::uint8_t>{0, 0x01, 0x02}));
    EXPECT_EQ(node.features[0], (std::vector<std::uint8_t>{0x01, 0x02}));
    zp::CloseHandle(handle);
}

}  // namespace
