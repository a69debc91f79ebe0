// GetDEDOruFeatures and SetDEDOruFeatures on fake switch controllers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "FakeFeatureDevice.h"
#include "hubctl/ZellportHID.h"
#include "platform/Backends.h"

namespace {

using Fields = std::vector<std::pair<std::uint8_t, std::uint8_t>>;

// All switch usages in feature report 1, one byte each, in this order.
const Fields kOneReport = {{1, 18}, {1, 19}, {1, 26}, {1, 27}, {1, 34}, {1, 35}, {1, 42}, {1, 43}, {1, 50},
                           {1, 51}, {1, 58}, {1, 59}, {1, 66}, {1, 67}, {1, 74}, {1, 75}, {1, 236}};

// Every usage in a report of its own, ids 1.. in this order (as the simulator lays them out).
Fields ReportPerUsage(const std::vector<std::uint8_t>& usages) {
    // The list position gives the id, so {18, 26} becomes report 1 with usage 18 and report 2 with
    // usage 26. The id is one byte, which limits a list to 255 usages.
    Fields fields;
    for (std::size_t i = 0; i < usages.size(); ++i) fields.push_back({static_cast<std::uint8_t>(i + 1), usages[i]});
    return fields;
}

// Collapses each run of equal ids to one entry, so {1, 1, 2} gives {1, 2}. An id that returns
// after another one is listed again, which only makes the fake device set up the same report
// twice.
std::vector<std::uint8_t> Ids(const Fields& fields) {
    std::vector<std::uint8_t> ids;
    for (const auto& f : fields) {
        if (ids.empty() || ids.back() != f.first) ids.push_back(f.first);
    }
    return ids;
}

// Each test gets one fake device behind a registered handle, and the open handle count from before
// the test is the baseline for a leak check afterwards.
class ControlChannelTest : public ::testing::Test {
protected:
    void SetUp() override { startHandles = zp::OpenHandleCount(); }
    void TearDown() override {
        // The close has to come before the count, or the fixture's own handle would look like a
        // leak. A test that closes the handle itself must set it to null so that it is not closed
        // twice here.
        if (handle) zp::CloseHandle(handle);
        EXPECT_EQ(zp::OpenHandleCount(), startHandles);
    }

    FakeFeatureDevice& Install(std::vector<std::uint8_t> descriptor, std::size_t length,
                               const std::vector<std::uint8_t>& ids) {
        auto device = std::make_unique<FakeFeatureDevice>(std::move(descriptor), length, ids);
        // Registration takes over the unique_ptr, but the object stays where it is, so this
        // reference remains usable for scripting and inspection. Do not use it once the handle is
        // closed.
        FakeFeatureDevice& ref = *device;
        handle = zp::RegisterHandle(std::move(device));
        return ref;
    }
    // The length counts the id byte as well as the data: the seventeen fields of kOneReport need
    // 18 bytes.
    FakeFeatureDevice& Install(const Fields& fields, std::size_t length) {
        return Install(ByteFieldDescriptor(fields), length, Ids(fields));
    }

    zp::Handle handle = nullptr;
    std::size_t startHandles = 0;
};

TEST_F(ControlChannelTest, AllValuesInOneReportAreReadWithOneRequest) {
    FakeFeatureDevice& device = Install(kOneReport, 18);
    // Byte 0 holds the report id, so field i sits at index i + 1. Distinct values show which field
    // was read: usage 34 is at i = 4 and gets 0x84.
    for (std::size_t i = 0; i < kOneReport.size(); ++i) device.SetByte(1, i + 1, static_cast<std::uint8_t>(0x80 + i));
    device.SetByte(1, 1, 0x4B);  // port 0's control value

    HubFeatures features{};
    ASSERT_EQ(GetDEDOruFeatures(handle, &features), 1);
    EXPECT_EQ(device.readIds, (std::vector<std::uint8_t>{1}));
    // Slots are not in descriptor order. Slots 0 to 3 hold usages 18 + 16i, slots 4 to 7 hold 26 +
    // 16i, and slot 8 holds 236. Usage 236 is the last field, i = 16, hence 0x90.
    const std::pair<std::uint16_t, std::uint32_t> expected[9] = {
        {18, 0x4B}, {34, 0x84}, {50, 0x88}, {66, 0x8C}, {26, 0x82}, {42, 0x86}, {58, 0x8A}, {74, 0x8E}, {236, 0x90}};
    for (int slot = 0; slot < 9; ++slot) {
        EXPECT_EQ(features.entries[slot].usage, expected[slot].first) << slot;
        EXPECT_EQ(features.entries[slot].value, expected[slot].second) << slot;
    }
}

TEST_F(ControlChannelTest, RangeGivesOneItemPerUsageAndTheSkippedUsageNeverReadsAlone) {
    // Report 1: range 0x12..0x14 over three bytes; report 2: usage 0x13 on its own.
    const std::vector<std::uint8_t> descriptor = {
        0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08,
        0x85, 0x01, 0x95, 0x03, 0x19, 0x12, 0x29, 0x14, 0xB1, 0x02,
        0x85, 0x02, 0x95, 0x01, 0x09, 0x13, 0xB1, 0x02, 0xC0};
    FakeFeatureDevice& device = Install(descriptor, 4, {1, 2});
    device.SetByte(1, 1, 0x21);
    device.SetByte(1, 2, 0x22);
    device.SetByte(1, 3, 0x23);

    HubFeatures features{};
    ASSERT_EQ(GetDEDOruFeatures(handle, &features), 1);
    // Report 2 carries nothing but usage 19, so it is not requested. Report 1 is, because usage 18
    // lies in it.
    EXPECT_EQ(device.readIds, (std::vector<std::uint8_t>{1}));
    EXPECT_EQ(features.entries[0].usage, 18);
    EXPECT_EQ(features.entries[0].value, 0x21u);
    EXPECT_EQ(features.entries[8].usage, 0);  // no usage 236: slot 8 stays clear
    EXPECT_EQ(features.entries[8].value, 0u);

    // 0x13 and 0x14 are items of their own: each can be written.
    ASSERT_EQ(SetDEDOruFeatures(handle, 0x14, 0x5A), 1);
    // Usage 0x14 is the third of the range, so its value lands in byte 3. The other data bytes go
    // out as zero although the device held 0x21 and 0x22 there: a write does not merge with the
    // stored report.
    EXPECT_EQ(device.writes.back(), (std::vector<std::uint8_t>{1, 0, 0, 0x5A}));
    ASSERT_EQ(SetDEDOruFeatures(handle, 0x13, 0x77), 1);
    // Usage 0x13 also exists in report 2, yet the write uses report 1, whose item comes first. The
    // 0x5A written just before is not carried along.
    EXPECT_EQ(device.writes.back(), (std::vector<std::uint8_t>{1, 0, 0x77, 0}));
}

// 19 + 16i for every port, not only the first, never causes a read of its own report;
// the usages beside them do.
TEST_F(ControlChannelTest, EachNeverReadAloneUsageLeavesItsReportUnread) {
    for (std::uint8_t usage : {19, 35, 51, 67, 20, 36, 52, 68}) {
        // 35 - 19 = 16 leaves no remainder, so usage 35 is not read alone; 36 - 19 = 17 leaves 1,
        // so usage 36 is. Report 1 is read in both cases because it holds usage 18.
        const bool readAlone = (usage - 19) % 16 != 0;
        FakeFeatureDevice& device = Install(ReportPerUsage({18, usage}), 2);
        HubFeatures features{};
        ASSERT_EQ(GetDEDOruFeatures(handle, &features), 1) << int{usage};
        EXPECT_EQ(device.readIds, readAlone ? (std::vector<std::uint8_t>{1, 2}) : (std::vector<std::uint8_t>{1}))
            << int{usage};
        // The next pass installs a new device and overwrites the handle, so this one must be
        // closed now. Clearing it keeps TearDown from closing it again if a later assertion ends
        // the test.
        zp::CloseHandle(handle);
        handle = nullptr;
    }
}

TEST_F(ControlChannelTest, OneFailedReadOfSeveralFailsTheCallAndLeavesTheRecord) {
    FakeFeatureDevice& device = Install(ReportPerUsage({18, 26, 34, 42, 236}), 2);
    device.SetByte(1, 1, 0x09);
    // Report 3 carries usage 34, in the middle of the walk, so there are good reads both before
    // and after the failure.
    device.failingReads = {3};

    HubFeatures features;
    // A non-zero pattern makes any write to the record visible, including one that merely clears
    // it.
    std::memset(&features, 0xA5, sizeof features);
    HubFeatures before = features;
    EXPECT_EQ(GetDEDOruFeatures(handle, &features), 0);
    EXPECT_EQ(std::memcmp(&features, &before, sizeof features), 0);
    EXPECT_EQ(device.readIds, (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));  // the walk went on

    // The same handle works again once the read succeeds, so an earlier failure does not stick to
    // it.
    device.failingReads.clear();
    std::memset(&features, 0, sizeof features);
    ASSERT_EQ(GetDEDOruFeatures(handle, &features), 1);
    EXPECT_EQ(features.entries[0].value, 0x09u);
}

TEST_F(ControlChannelTest, LaterItemWinsForARepeatedUsage) {
    // The same usage in two reports gives two items. Both reports are read and both values aim at
    // slot 4, so the different bytes 0x11 and 0x22 tell which one stays.
    FakeFeatureDevice& device = Install(Fields{{1, 26}, {2, 26}}, 2);
    device.SetByte(1, 1, 0x11);
    device.SetByte(2, 1, 0x22);
    HubFeatures features{};
    ASSERT_EQ(GetDEDOruFeatures(handle, &features), 1);
    EXPECT_EQ(features.entries[4].usage, 26);
    EXPECT_EQ(features.entries[4].value, 0x22u);
    // A write goes to the first item of the usage.
    ASSERT_EQ(SetDEDOruFeatures(handle, 26, 5), 1);
    EXPECT_EQ(device.writes.back(), (std::vector<std::uint8_t>{1, 5}));
}

TEST_F(ControlChannelTest, AssignRequestSendsExactlyOneReport) {
    const struct {
        const char* layout;
        Fields fields;
        std::size_t length;
        std::vector<std::uint8_t> expected;
    } cases[] = {
        {"all in one report", kOneReport, 18, {1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"report per usage", ReportPerUsage({18, 26, 27, 43}), 2, {3, 2}},
        {"unnumbered", Fields{{0, 26}, {0, 27}}, 3, {0, 0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        FakeFeatureDevice& device = Install(c.fields, c.length);
        ASSERT_EQ(SetDEDOruFeatures(handle, 27, 2), 1);
        ASSERT_EQ(device.writes.size(), 1u);
        EXPECT_EQ(device.writes[0], c.expected);
        // The report is built without reading the current one first, so the other fields of the
        // same report are sent as zero.
        EXPECT_TRUE(device.readIds.empty());

        // The device now refuses the report, and that refusal has to come back as the call's
        // result.
        device.writesFail = true;
        EXPECT_EQ(SetDEDOruFeatures(handle, 27, 2), 0);
        zp::CloseHandle(handle);
        handle = nullptr;
    }
}

TEST_F(ControlChannelTest, WriteOfAUsageNoItemCarriesSendsNothing) {
    FakeFeatureDevice& device = Install(ReportPerUsage({18, 26}), 2);
    EXPECT_EQ(SetDEDOruFeatures(handle, 27, 1), 0);
    // 0x10000 + 26 is 65562, and its low 16 bits are 26, so the item of usage 26 matches.
    EXPECT_EQ(SetDEDOruFeatures(handle, 0x10000 + 26, 1), 1);  // compared as 16 bits
    // The one recorded write belongs to the second call; the refused usage 27 added none.
    EXPECT_EQ(device.writes.size(), 1u);
}

TEST_F(ControlChannelTest, WritesKeepTheValueAs32Bits) {
    // One 32-bit field: a negative int goes out as its two's complement bits.
    const std::vector<std::uint8_t> descriptor = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x01, 0x75, 0x20,
                                                  0x95, 0x01, 0x09, 0x1A, 0xB1, 0x02, 0xC0};
    // The length is the id byte plus four value bytes, lowest byte first, so -2 leaves as FE FF FF
    // FF.
    FakeFeatureDevice& device = Install(descriptor, 5, {1});
    ASSERT_EQ(SetDEDOruFeatures(handle, 26, -2), 1);
    EXPECT_EQ(device.writes.back(), (std::vector<std::uint8_t>{1, 0xFE, 0xFF, 0xFF, 0xFF}));
    HubFeatures features{};
    // The fake stores what it was sent, so this read returns the bytes just written. They come
    // back as the unsigned value 0xFFFFFFFE, without a sign.
    ASSERT_EQ(GetDEDOruFeatures(handle, &features), 1);
    EXPECT_EQ(features.entries[4].value, 0xFFFFFFFEu);
}

TEST_F(ControlChannelTest, AFieldTheParserCannotReadOrWrite) {
    // Report 1: usage 26 as a 64-bit value (wider than any usage value); report 2: usage 18.
    const std::vector<std::uint8_t> descriptor = {
        0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x95, 0x01,
        0x85, 0x01, 0x75, 0x40, 0x09, 0x1A, 0xB1, 0x02,
        0x85, 0x02, 0x75, 0x08, 0x09, 0x12, 0xB1, 0x02, 0xC0};
    // The fake gives all its reports one length, here the longer one: the id and eight bytes for
    // the 64-bit value. Report 2 uses only its first data byte.
    FakeFeatureDevice& device = Install(descriptor, 9, {1, 2});
    device.SetByte(1, 1, 0x77);
    device.SetByte(2, 1, 0x4B);

    // The read still succeeds: the item is counted as read and keeps its zero.
    HubFeatures features{};
    ASSERT_EQ(GetDEDOruFeatures(handle, &features), 1);
    EXPECT_EQ(device.readIds, (std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(features.entries[4].usage, 26);
    EXPECT_EQ(features.entries[4].value, 0u);
    EXPECT_EQ(features.entries[0].value, 0x4Bu);

    // A write the parser cannot place would send an all-zero report: nothing goes out.
    EXPECT_EQ(SetDEDOruFeatures(handle, 26, 5), 0);
    EXPECT_TRUE(device.writes.empty());
    // The probe (0 into usage 18) still names its report.
    ASSERT_EQ(SetDEDOruFeatures(handle, 18, 0), 1);
    ASSERT_EQ(device.writes.size(), 1u);
    // All data bytes are zero here too, but usage 18 could be placed, so the report is sent. What
    // decides is whether the parser accepts the field, not whether the result is zero.
    EXPECT_EQ(device.writes[0], (std::vector<std::uint8_t>{2, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// Counts attempts to open a device, so a test can show that a bad handle does not lead to one.
class NoAccess final : public zp::hid::Access {
public:
    zp::Handle Open(std::string_view) override {
        ++opens;
        return nullptr;
    }
    int opens = 0;
};

TEST_F(ControlChannelTest, UnusableHandlesGiveZeroWithoutTouchingThePlatform) {
    NoAccess access;
    zp::ScopedBackends backends({nullptr, nullptr, &access, nullptr});
    FakeFeatureDevice& device = Install(kOneReport, 18);
    HubFeatures features{};
    for (zp::Handle bad : {static_cast<zp::Handle>(nullptr), zp::InvalidHandleValue()}) {
        EXPECT_EQ(GetDEDOruFeatures(bad, &features), 0);
        EXPECT_EQ(SetDEDOruFeatures(bad, 27, 1), 0);
    }
    // Here the handle is good and only the record is missing. The zero call count below shows that
    // this is noticed before the device is asked for anything.
    EXPECT_EQ(GetDEDOruFeatures(handle, nullptr), 0);
    EXPECT_EQ(device.calls, 0);
    EXPECT_EQ(access.opens, 0);
    // The extra one is the fixture's own installed device, so the failed calls neither opened nor
    // closed a handle.
    EXPECT_EQ(zp::OpenHandleCount(), startHandles + 1);

    // A closed handle, and one that is no HID device, fail the same way.
    struct Other : zp::HandleObject {};
    zp::Handle other = zp::RegisterHandle(std::make_unique<Other>());
    EXPECT_EQ(GetDEDOruFeatures(other, &features), 0);
    EXPECT_EQ(SetDEDOruFeatures(other, 27, 1), 0);
    zp::CloseHandle(other);
    EXPECT_EQ(GetDEDOruFeatures(other, &features), 0);
}

// Each failure is switched off before the next is set, so every zero has a single cause. The last
// checks show that no report was exchanged and the record stayed clear.
TEST_F(ControlChannelTest, ContextFailuresGiveZero) {
    FakeFeatureDevice& device = Install(kOneReport, 18);
    HubFeatures features{};
    device.descriptorFails = true;
    EXPECT_EQ(GetDEDOruFeatures(handle, &features), 0);
    device.descriptorFails = false;
    device.attributesFail = true;
    EXPECT_EQ(SetDEDOruFeatures(handle, 27, 1), 0);
    device.attributesFail = false;
    device.descriptor.pop_back();  // unbalanced collection: no parse
    EXPECT_EQ(GetDEDOruFeatures(handle, &features), 0);
    EXPECT_EQ(SetDEDOruFeatures(handle, 27, 1), 0);
    EXPECT_TRUE(device.readIds.empty());
    EXPECT_TRUE(device.writes.empty());
    EXPECT_EQ(features.entries[0].usage, 0);
}

TEST_F(ControlChannelTest, ButtonCapsReserveItemsThatAreNeverRead) {
    // Report 1: usage 18 as a byte, then an 8-bit button field (1-bit fields are buttons).
    const std::vector<std::uint8_t> descriptor = {
        0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00,
        0x75, 0x08, 0x95, 0x01, 0x09, 0x12, 0xB1, 0x02,
        0x25, 0x01, 0x75, 0x01, 0x95, 0x08, 0x19, 0x01, 0x29, 0x08, 0xB1, 0x02, 0xC0};
    // Three bytes: the id, the byte of usage 18, and one byte for the eight 1-bit buttons.
    FakeFeatureDevice& device = Install(descriptor, 3, {1});
    device.SetByte(1, 1, 0x0C);
    HubFeatures features{};
    ASSERT_EQ(GetDEDOruFeatures(handle, &features), 1);
    EXPECT_EQ(device.readIds, (std::vector<std::uint8_t>{1}));
    EXPECT_EQ(features.entries[0].value, 0x0Cu);
}

TEST_F(ControlChannelTest, HugeUsageRangesAreRefusedRatherThanExpanded) {
    // Two value caps each covering 0x0001..0xFFFF: more items than the protocol's count holds.
    const std::vector<std::uint8_t> descriptor = {
        0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x01, 0x75, 0x00, 0x95, 0x02,
        0x19, 0x01, 0x2A, 0xFF, 0xFF, 0xB1, 0x02, 0x19, 0x01, 0x2A, 0xFF, 0xFF, 0xB1, 0x02,
        0x75, 0x08, 0x95, 0x01, 0x09, 0x12, 0xB1, 0x02, 0xC0};
    // Each range covers 65535 usages, so the two ask for 131070 items. Usage 18 also has an
    // ordinary byte field in this report, so the zeros below come from refusing the whole
    // descriptor, not from a missing usage.
    FakeFeatureDevice& device = Install(descriptor, 2, {1});
    HubFeatures features{};
    EXPECT_EQ(GetDEDOruFeatures(handle, &features), 0);
    EXPECT_EQ(SetDEDOruFeatures(handle, 18, 1), 0);
    EXPECT_TRUE(device.readIds.empty());
}

}  // namespace
