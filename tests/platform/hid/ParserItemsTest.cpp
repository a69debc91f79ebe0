// The parser on small hand-made descriptors: the rarer items, malformed input, and
// get/set of usage values.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/hid/Parser.h"

using zp::hid::ParseReportDescriptor;
using zp::hid::ParseTopLevelCollections;
using zp::hid::ReportType;
using zp::hid::UsageStatus;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Concatenates descriptor fragments in the given order, so a test can spell out the items it is
// about and take the rest from the shared constants below. No separators or checks are added,
// which lets the malformed cases be assembled the same way.
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Vendor collection header and footer around the items under test.
const Bytes kOpen = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01};
// End Collection. Several malformed cases leave it out or repeat it on purpose.
const Bytes kClose = {0xC0};
// Logical range 0 to 255, one field of 8 bits. The maximum needs the two-byte form 0x26, because a
// one-byte 0xFF is signed and would mean -1. These are global items, so they hold until a test
// overrides them.
const Bytes kByteFields = {0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x01};

TEST(ParserItems, PushPopRestoresGlobalsAndReportIdCountersContinue) {
    // Report 1 gets a field, Push saves the globals, report 2 gets a 16-bit field, and Pop brings
    // back id 1 and size 8 together.
    const auto data = ParseReportDescriptor(Join({kOpen, kByteFields,
        {0x85, 0x01, 0x09, 0x10, 0xB1, 0x02,             // report 1: usage 0x10, 8 bits
         0xA4, 0x85, 0x02, 0x75, 0x10, 0x09, 0x11, 0xB1, 0x02,  // Push; report 2: 16 bits
         0xB4, 0x09, 0x12, 0xB1, 0x02},                  // Pop: report 1, 8 bits again
        kClose}));
    ASSERT_TRUE(data);
    const auto caps = data->valueCaps(ReportType::Feature);
    ASSERT_EQ(caps.size(), 3u);
    EXPECT_EQ(caps[0].reportId, 1);
    EXPECT_EQ(caps[0].bytePosition, 1);
    EXPECT_EQ(caps[1].reportId, 2);
    EXPECT_EQ(caps[1].bitSize, 16);
    // Report 2 counts its own position: its first field starts right after the id byte, although
    // report 1 already has a field there.
    EXPECT_EQ(caps[1].bytePosition, 1);
    EXPECT_EQ(caps[2].reportId, 1);
    EXPECT_EQ(caps[2].bitSize, 8);
    EXPECT_EQ(caps[2].bytePosition, 2);  // report 1 goes on where it stopped
    // Both reports come to the same length: id plus two 8-bit fields, and id plus one 16-bit
    // field.
    EXPECT_EQ(data->caps().featureReportByteLength, 3);
}

TEST(ParserItems, LongItemsExtendedUsagesAndDelimiters) {
    // The long item spans five bytes: 0xFE, the data size 2, the tag, and two data bytes.
    // Misjudging that length would make the parser read 0xAA or 0xBB as an item.
    const auto data = ParseReportDescriptor(Join({kOpen, kByteFields,
        {0xFE, 0x02, 0x10, 0xAA, 0xBB,                   // long item: skipped
         0x0B, 0x34, 0x12, 0x0D, 0x00, 0xB1, 0x02,       // 4-byte usage: page 0x000D, usage 0x1234
         0xA9, 0x01, 0x09, 0x20, 0x09, 0x21, 0xA9, 0x00, 0xB1, 0x02},  // 0x21 is an alias of 0x20
        kClose}));
    ASSERT_TRUE(data);
    const auto caps = data->valueCaps(ReportType::Feature);
    ASSERT_EQ(caps.size(), 2u);
    EXPECT_EQ(caps[0].usagePage, 0x000D);
    EXPECT_EQ(caps[0].usage, 0x1234);
    // The four-byte usage brought its own page for that one usage; the global page 0xFF00 is still
    // in force for the next.
    EXPECT_EQ(caps[1].usagePage, 0xFF00);
    // The delimited set describes one field, so it gives one cap, under the first usage listed.
    EXPECT_EQ(caps[1].usage, 0x20);
    EXPECT_EQ(data->caps().featureReportByteLength, 3);
}

TEST(ParserItems, UsageListsRangesAndValueArrays) {
    const auto data = ParseReportDescriptor(Join({kOpen, kByteFields,
        {0x19, 0x12, 0x29, 0x14, 0x95, 0x03, 0xB1, 0x02,  // range 0x12..0x14, three fields
         0x09, 0x30, 0x09, 0x31, 0x95, 0x04, 0xB1, 0x02}, // 0x31 takes the last three fields
        kClose}));
    ASSERT_TRUE(data);
    const auto caps = data->valueCaps(ReportType::Feature);
    ASSERT_EQ(caps.size(), 3u);
    // Consecutive usages from a minimum and maximum stay one cap over bytes 1 to 3, unlike the two
    // listed usages, which get a cap each.
    EXPECT_TRUE(caps[0].isRange);
    EXPECT_EQ(caps[0].usageMin, 0x12);
    EXPECT_EQ(caps[0].usageMax, 0x14);
    EXPECT_EQ(caps[0].reportCount, 3);
    EXPECT_EQ(caps[1].usage, 0x31);  // last usage first within one main item
    EXPECT_EQ(caps[1].reportCount, 3);
    EXPECT_EQ(caps[1].bytePosition, 5);
    EXPECT_EQ(caps[2].usage, 0x30);
    EXPECT_EQ(caps[2].bytePosition, 4);

    // Byte 0 is the id place of an unnumbered report, bytes 1 to 3 are the range, byte 4 is usage
    // 0x30, and bytes 5 to 7 are usage 0x31.
    Bytes report = {0, 0xA1, 0xB2, 0xC3, 0x40, 0x51, 0x52, 0x53};
    std::uint32_t value = 0;
    // 0x13 is the second usage of the range from 0x12, so it reads the second field, byte 2.
    EXPECT_EQ(data->GetUsageValue(ReportType::Feature, 0xFF00, 0, 0x13, value, report), UsageStatus::Success);
    EXPECT_EQ(value, 0xB2u);
    EXPECT_EQ(data->GetUsageValue(ReportType::Feature, 0xFF00, 0, 0x31, value, report), UsageStatus::Success);
    EXPECT_EQ(value, 0x51u);  // a value array answers with its first element
}

TEST(ParserItems, CollectionsSplitAtTheTopAndNestInside) {
    // Sets its own usage page, size and count, since globals of the first collection would
    // otherwise still apply here.
    const Bytes second = {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x02, 0x09, 0x40, 0x81, 0x02, 0xC0};
    const auto all = ParseTopLevelCollections(Join({kOpen, kByteFields,
        {0x09, 0x50, 0xA1, 0x02, 0x09, 0x51, 0xB1, 0x02, 0xC0}, kClose, second}));
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 2u);
    const auto& first = (*all)[0];
    EXPECT_EQ(first.caps().usagePage, 0xFF00);
    // The top-level collection counts as node 0, and the nested one with usage 0x50 is node 1.
    EXPECT_EQ(first.caps().numberLinkCollectionNodes, 2);
    ASSERT_EQ(first.valueCaps(ReportType::Feature).size(), 1u);
    EXPECT_EQ(first.valueCaps(ReportType::Feature)[0].linkCollection, 1);
    EXPECT_EQ(first.valueCaps(ReportType::Feature)[0].linkUsage, 0x50);
    // The Input item belongs to the second collection and must not show up in the first.
    EXPECT_EQ(first.caps().inputReportByteLength, 0);
    const auto& keyboard = (*all)[1];
    EXPECT_EQ(keyboard.caps().usage, 6);
    EXPECT_EQ(keyboard.caps().inputReportByteLength, 3);  // id byte counted without report ids
    EXPECT_EQ(keyboard.caps().featureReportByteLength, 0);
}

TEST(ParserItems, MalformedDescriptorsAreRefused) {
    // Opens and ends balance, so nothing but the depth of 40 can be the reason for a refusal.
    const Bytes deep = [] {
        Bytes b;
        for (int i = 0; i < 40; ++i) b.insert(b.end(), {0x09, 0x01, 0xA1, 0x00});
        for (int i = 0; i < 40; ++i) b.push_back(0xC0);
        return b;
    }();
    // The collection is closed properly; the 40 pushes without a Pop are what has to be refused.
    const Bytes pushes = [] {
        Bytes b = kOpen;
        for (int i = 0; i < 40; ++i) b.push_back(0xA4);
        b.push_back(0xC0);
        return b;
    }();
    // Rows near a limit: 0x76 0x01 0x01 is a report size of 257, 0x86 0x00 0x01 a report id of
    // 256, and 0x96 0x01 0x40 a count of 16385 one-byte fields. The truncated item announces two
    // data bytes and has one; the long item announces five and has one.
    const struct {
        const char* what;
        Bytes descriptor;
    } cases[] = {
        {"empty", {}},
        {"truncated item data", Join({kOpen, {0x26, 0xFF}})},
        {"long item past the end", Join({kOpen, {0xFE, 0x05, 0x10, 0x00}})},
        {"collection left open", kOpen},
        {"end without collection", Join({kOpen, kClose, kClose})},
        {"pop without push", Join({kOpen, {0xB4}, kClose})},
        {"push stack overflow", pushes},
        {"nesting deeper than any device", deep},
        {"report size over 256", Join({kOpen, {0x76, 0x01, 0x01}, kClose})},
        {"report id over 255", Join({kOpen, {0x86, 0x00, 0x01}, kClose})},
        {"report over the length limit", Join({kOpen, {0x75, 0x08, 0x96, 0x01, 0x40, 0x09, 0x01, 0xB1, 0x02}, kClose})},
        {"nested delimiter", Join({kOpen, {0xA9, 0x01, 0xA9, 0x01}, kClose})},
        {"delimiter closed twice", Join({kOpen, {0xA9, 0x00}, kClose})},
        {"no collection at all", {0x75, 0x08, 0x95, 0x01, 0x09, 0x01, 0xB1, 0x02}},
        {"larger than the kernel's limit", Join({kOpen, Bytes(zp::hid::kMaxDescriptorSize, 0x00), kClose})},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ParseTopLevelCollections(c.descriptor)) << c.what;
    }
}

TEST(ParserItems, OddButBoundedFieldsKeepCorrectCaps) {
    const auto data = ParseReportDescriptor(Join({kOpen, kByteFields,
        {0x75, 0x00, 0x09, 0x01, 0xB1, 0x02,              // size 0: value cap of 0 bits
         0x75, 0x08, 0x19, 0x14, 0x29, 0x12, 0xB1, 0x02,  // range min above max
         0x75, 0x40, 0x09, 0x03, 0xB1, 0x02},             // 64-bit value
        kClose}));
    ASSERT_TRUE(data);
    const auto caps = data->valueCaps(ReportType::Feature);
    ASSERT_EQ(caps.size(), 3u);
    EXPECT_EQ(caps[0].bitSize, 0);
    // The id byte, one byte for the field with the reversed range, and eight for the 64-bit field.
    // The field of size 0 adds nothing.
    EXPECT_EQ(data->caps().featureReportByteLength, 1 + 1 + 8);
    // Filled with ones, so a zero read from the 0-bit field cannot have come from neighbouring
    // bits.
    Bytes report(data->caps().featureReportByteLength, 0xFF);
    report[0] = 0;
    std::uint32_t value = 7;
    EXPECT_EQ(data->GetUsageValue(ReportType::Feature, 0xFF00, 0, 0x01, value, report), UsageStatus::Success);
    EXPECT_EQ(value, 0u);
    value = 7;
    // 0x13 lies between the two limits as numbers, but a range whose minimum is above its maximum
    // matches no usage. Its byte in the report stays reserved.
    EXPECT_EQ(data->GetUsageValue(ReportType::Feature, 0xFF00, 0, 0x13, value, report), UsageStatus::UsageNotFound);
    // What is too small here is the 32-bit output value for a 64-bit field, not the report.
    EXPECT_EQ(data->GetUsageValue(ReportType::Feature, 0xFF00, 0, 0x03, value, report), UsageStatus::BufferTooSmall);
    // Neither failed call has written to the output.
    EXPECT_EQ(value, 7u);
}

// Unnumbered: 4-bit, 12-bit (crossing two byte boundaries) and 32-bit fields.
const Bytes kPackedFields = Join({kOpen,
    {0x15, 0x00, 0x27, 0xFF, 0xFF, 0xFF, 0x7F, 0x95, 0x01,
     0x75, 0x04, 0x09, 0x01, 0xB1, 0x02,
     0x75, 0x0C, 0x09, 0x02, 0xB1, 0x02,
     0x75, 0x20, 0x09, 0x03, 0xB1, 0x02,
     0x75, 0x08, 0x09, 0x04, 0x81, 0x02},
    kClose});

TEST(ParserItems, UsageValuesRoundTripThroughBitFields) {
    const auto data = ParseReportDescriptor(kPackedFields);
    ASSERT_TRUE(data);
    // 8 id bits plus 4, 12 and 32 make 56 bits. The 8-bit Input field of the same descriptor does
    // not count.
    ASSERT_EQ(data->caps().featureReportByteLength, 7);
    Bytes report(7, 0xFF);
    report[0] = 0;
    // The field starts at bit 4 of byte 1. 0xFABC is cut to 0xABC: its low digit C goes into the
    // upper half of byte 1, which becomes 0xCF, and 0xAB fills byte 2.
    ASSERT_EQ(data->SetUsageValue(ReportType::Feature, 0xFF00, 0, 0x02, 0xFABC, report), UsageStatus::Success);
    EXPECT_EQ(report, (Bytes{0x00, 0xCF, 0xAB, 0xFF, 0xFF, 0xFF, 0xFF}));  // 12 bits only, neighbours kept
    // The value is above the declared Logical Maximum 0x7FFFFFFF and is still stored: setting goes
    // by the width of the field, not by its logical range.
    ASSERT_EQ(data->SetUsageValue(ReportType::Feature, 0xFF00, 0, 0x03, 0x80000001u, report), UsageStatus::Success);
    EXPECT_EQ(report, (Bytes{0x00, 0xCF, 0xAB, 0x01, 0x00, 0x00, 0x80}));
    std::uint32_t value = 0;
    // The 4-bit field shares byte 1 with the 12-bit one and must still hold the ones it was filled
    // with.
    ASSERT_EQ(data->GetUsageValue(ReportType::Feature, 0xFF00, 0, 0x01, value, report), UsageStatus::Success);
    EXPECT_EQ(value, 0xFu);
    ASSERT_EQ(data->GetUsageValue(ReportType::Feature, 0xFF00, 0, 0x02, value, report), UsageStatus::Success);
    EXPECT_EQ(value, 0xABCu);
    ASSERT_EQ(data->GetUsageValue(ReportType::Feature, 0xFF00, 0, 0x03, value, report), UsageStatus::Success);
    EXPECT_EQ(value, 0x80000001u);  // raw, no sign extension
}

// One main item of four 3-bit elements with a usage each, then a range of eight usages
// over three 3-bit elements: the report ends 3 bits into its fourth byte.
TEST(ParserItems, NarrowElementsOfOneMainItemAndAShortRangePackBitByBit) {
    const auto data = ParseReportDescriptor(Join({kOpen,
        {0x15, 0x00, 0x25, 0x07, 0x75, 0x03,
         0x95, 0x04, 0x09, 0x01, 0x09, 0x02, 0x09, 0x03, 0x09, 0x04, 0xB1, 0x02,
         0x95, 0x03, 0x19, 0x20, 0x29, 0x27, 0xB1, 0x02},
        kClose}));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->caps().featureReportByteLength, 4);  // 8 + 12 + 9 bits, rounded up
    const auto caps = data->valueCaps(ReportType::Feature);
    // Four caps for the four listed usages and one for the whole range.
    ASSERT_EQ(caps.size(), 5u);
    const struct {
        std::uint16_t usage;
        std::uint16_t bytePosition;
        std::uint8_t bitPosition;
        std::uint16_t reportCount;
    } fields[] = {{0x01, 1, 0, 1}, {0x02, 1, 3, 1}, {0x03, 1, 6, 1}, {0x04, 2, 1, 1}, {0x20, 2, 4, 3}};
    for (const auto& f : fields) {
        const zp::hid::ReportCap* cap = nullptr;
        // Looks a cap up by usage because the order within a main item is last usage first. A cap
        // with a single usage has it in usageMin as well, so one comparison covers both kinds.
        for (const auto& c : caps) cap = c.usageMin == f.usage ? &c : cap;
        ASSERT_NE(cap, nullptr) << f.usage;
        EXPECT_EQ(cap->bytePosition, f.bytePosition) << f.usage;
        EXPECT_EQ(cap->bitPosition, f.bitPosition) << f.usage;
        EXPECT_EQ(cap->bitSize, 3) << f.usage;
        EXPECT_EQ(cap->reportCount, f.reportCount) << f.usage;
    }

    const std::pair<std::uint16_t, std::uint32_t> values[] = {
        {0x01, 5}, {0x02, 3}, {0x03, 6}, {0x04, 1}, {0x20, 7}, {0x21, 2}, {0x22, 4}};
    Bytes report(4, 0);
    // Usages 0x21 and 0x22 have no cap of their own; they are reached through the range cap as its
    // second and third element.
    for (const auto& [usage, value] : values)
        ASSERT_EQ(data->SetUsageValue(ReportType::Feature, 0xFF00, 0, usage, value, report), UsageStatus::Success)
            << usage;
    // Byte 1 is 5, plus 3 shifted by 3, plus the low two bits of 6 shifted by 6: 5 + 24 + 128 =
    // 0x9D. Byte 2 takes the top bit of that 6, then 1 at bit 1 and 7 at bit 4: 1 + 2 + 112 =
    // 0x73. Usage 0x21 straddles bytes 2 and 3, which leaves 1 + 16 = 0x11 in byte 3.
    EXPECT_EQ(report, (Bytes{0x00, 0x9D, 0x73, 0x11}));
    for (const auto& [usage, value] : values) {
        // 99 does not fit into 3 bits, so an output left unwritten cannot pass for a value that
        // was read.
        std::uint32_t got = 99;
        ASSERT_EQ(data->GetUsageValue(ReportType::Feature, 0xFF00, 0, usage, got, report), UsageStatus::Success)
            << usage;
        EXPECT_EQ(got, value) << usage;
    }
    // The range names eight usages, but only three have a field.
    std::uint32_t got = 99;
    // 0x23 is the first usage beyond the three fields and 0x27 the last of the range; the report
    // must come through the refused write unchanged.
    EXPECT_EQ(data->GetUsageValue(ReportType::Feature, 0xFF00, 0, 0x23, got, report), UsageStatus::UsageNotFound);
    EXPECT_EQ(data->SetUsageValue(ReportType::Feature, 0xFF00, 0, 0x27, 1, report), UsageStatus::UsageNotFound);
    EXPECT_EQ(report, (Bytes{0x00, 0x9D, 0x73, 0x11}));
}

TEST(ParserItems, GetAndSetRefuseWhatDoesNotFit) {
    const auto numbered = ParseReportDescriptor(Join({kOpen, kByteFields,
        {0x85, 0x01, 0x09, 0x10, 0xB1, 0x02, 0x85, 0x02, 0x09, 0x11, 0xB1, 0x02}, kClose}));
    ASSERT_TRUE(numbered);
    std::uint32_t value = 99;
    const Bytes report2 = {2, 0x55};
    // Usage 0x10 exists, but in report 1, while the buffer carries id 2. That is told apart from a
    // usage or page that no report has, which gives UsageNotFound below.
    EXPECT_EQ(numbered->GetUsageValue(ReportType::Feature, 0xFF00, 0, 0x10, value, report2),
              UsageStatus::IncompatibleReportId);
    EXPECT_EQ(numbered->GetUsageValue(ReportType::Feature, 0xFF00, 0, 0x77, value, report2), UsageStatus::UsageNotFound);
    EXPECT_EQ(numbered->GetUsageValue(ReportType::Feature, 0x0001, 0, 0x11, value, report2), UsageStatus::UsageNotFound);
    // The length has to match exactly: one byte too many is refused just like one too few would be
    // read past its end.
    EXPECT_EQ(numbered->GetUsageValue(ReportType::Feature, 0xFF00, 0, 0x11, value, Bytes{2, 0x55, 0}),
              UsageStatus::InvalidReportLength);
    // There is no input report, so its length is 0 and the two-byte buffer cannot match. The
    // status shows that the length is judged before the usage is looked up.
    EXPECT_EQ(numbered->GetUsageValue(ReportType::Input, 0xFF00, 0, 0x11, value, report2),
              UsageStatus::InvalidReportLength);
    EXPECT_EQ(value, 99u);

    // A zeroed buffer takes the report id of the first field written into it.
    Bytes buffer(2, 0);
    // 0x1AB is cut to the 8 bits of the field, and byte 0 changes from 0 to the id 2.
    ASSERT_EQ(numbered->SetUsageValue(ReportType::Feature, 0xFF00, 0, 0x11, 0x1AB, buffer), UsageStatus::Success);
    EXPECT_EQ(buffer, (Bytes{2, 0xAB}));
    // The buffer is now report 2, so a field of report 1 is refused and neither the id nor the
    // data changes.
    EXPECT_EQ(numbered->SetUsageValue(ReportType::Feature, 0xFF00, 0, 0x10, 1, buffer), UsageStatus::IncompatibleReportId);
    EXPECT_EQ(buffer, (Bytes{2, 0xAB}));
}

}  // namespace
