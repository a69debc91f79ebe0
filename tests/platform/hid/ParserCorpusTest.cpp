// The parser against real descriptors, and against the caps the Windows parser built
// for 25 of their top-level collections.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "PpDataDump.h"
#include "platform/hid/Parser.h"

namespace fs = std::filesystem;
using zp::hid::ReportCap;
using zp::hid::ReportType;

namespace {

const fs::path kCorpus = fs::path(ZELLPORT_SHARED_FIXTURES) / "hid-descriptors";

// Reads the raw bytes, with no newline translation or skipping of whitespace. A file that cannot
// be opened gives an empty vector, which the parser refuses, so a wrong name shows up as a failed
// parse in the calling test.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper
// function it would leave the helper and the test would run on.
#define SKIP_WITHOUT_CORPUS()                                                              \
    if (!fs::is_directory(kCorpus)) GTEST_SKIP() << "shared HID corpus not found at " << kCorpus

TEST(ParserCorpus, EveryRealDescriptorParses) {
    SKIP_WITHOUT_CORPUS();
    int files = 0;
    for (const auto& entry : fs::directory_iterator(kCorpus)) {
        // The iterator does not descend into folders, and the extension test passes over whatever
        // else lies beside the descriptors.
        if (entry.path().extension() != ".bin") continue;
        ++files;
        const auto bytes = ReadBytes(entry.path());
        const auto collections = zp::hid::ParseTopLevelCollections(bytes);
        // Ends the test at the first refused file, because the next line dereferences the result.
        ASSERT_TRUE(collections.has_value()) << entry.path().filename();
        EXPECT_FALSE(collections->empty()) << entry.path().filename();
    }
    // Pins the size of the corpus, so an empty or partly copied folder cannot pass by having
    // nothing to check. Adding or removing a .bin file means changing this number.
    EXPECT_EQ(files, 56);
}

// Feature bits per report id by a plain walk of the items: Report Size x Report Count of
// every Feature item, Push/Pop honoured, the id byte counted. Knows nothing of caps.
std::map<int, int> TallyFeatureLengths(const std::vector<std::uint8_t>& d) {
    // The global items that decide a report's length, copied as a whole by Push and Pop. Usages
    // and logical limits are left out because they do not change how many bits a field takes.
    struct G { std::uint32_t size = 0, count = 0, id = 0; } g;
    std::vector<G> stack;
    std::map<int, std::uint32_t> bits;
    // Steps from item to item with no bounds check on the data bytes or on Pop. It needs a
    // well-formed descriptor; its caller first asserts that the parser accepted the same bytes.
    for (std::size_t i = 0; i < d.size();) {
        const std::uint8_t b = d[i];
        // The low two bits of the prefix code the data size: 0, 1 and 2 mean that many bytes, 3
        // means four.
        const std::size_t n = (b & 3) == 3 ? 4 : (b & 3);
        std::uint32_t v = 0;
        // Item data is little-endian: 0x26 0xFF 0x00 gives 0x00FF, that is 255.
        for (std::size_t k = 0; k < n; ++k) v |= std::uint32_t{d[i + 1 + k]} << (8 * k);
        // Masking off the size bits leaves tag and type, so Report Size matches 0x74 whether it
        // was written as 0x75 with one data byte or as 0x76 with two.
        switch (b & 0xFC) {
            case 0x74: g.size = v; break;
            case 0x94: g.count = v; break;
            case 0x84: g.id = v; break;
            case 0xA4: stack.push_back(g); break;
            case 0xB4: g = stack.back(); stack.pop_back(); break;
            // Constant fields are counted like data, since padding takes up room in the report
            // too. Bits add up per id even when items of different reports alternate.
            case 0xB0: bits[static_cast<int>(g.id)] += g.size * g.count; break;
        }
        // One prefix byte plus the data just read.
        i += 1 + n;
    }
    std::map<int, int> lengths;
    // Adds 8 bits for the id byte and 7 to round up: 176 field bits give (176 + 15) / 8 = 23
    // bytes, and 4 bits give 27 / 8 = 3 with integer division only from 9 bits on, so 4 bits give
    // 19 / 8 = 2.
    for (const auto& [id, count] : bits) lengths[id] = static_cast<int>((count + 8 + 7) / 8);
    return lengths;
}

TEST(ParserCorpus, FeatureLengthsOfEveryReportIdMatchAPlainTally) {
    SKIP_WITHOUT_CORPUS();
    int withFeatures = 0;
    for (const auto& entry : fs::directory_iterator(kCorpus)) {
        if (entry.path().extension() != ".bin") continue;
        const auto bytes = ReadBytes(entry.path());
        const auto collections = zp::hid::ParseTopLevelCollections(bytes);
        ASSERT_TRUE(collections.has_value()) << entry.path().filename();
        const auto expected = TallyFeatureLengths(bytes);
        // Counts the files that have something to compare; the total is checked at the end so that
        // the test cannot pass on zeros alone.
        if (!expected.empty()) ++withFeatures;
        // Goes through all 256 possible ids, not just the tallied ones, so a length reported for
        // an id that the descriptor does not use fails as well.
        for (int id = 0; id < 256; ++id) {
            int ours = 0;
            for (const auto& tlc : *collections) {
                // The tally covers the whole file while the parser keeps lengths per collection,
                // so the largest one is compared. A collection without this report contributes 0.
                ours = std::max<int>(ours, tlc.reportByteLength(ReportType::Feature, static_cast<std::uint8_t>(id)));
            }
            const auto want = expected.find(id);
            EXPECT_EQ(ours, want == expected.end() ? 0 : want->second) << entry.path().filename() << " report " << id;
        }
    }
    // The corpus files with at least one Feature item; like the file count above, it changes with
    // the corpus.
    EXPECT_EQ(withFeatures, 37);
}

// pp_data file stem -> descriptor file, as SOURCES.md pairs them.
const std::map<std::string, std::string> kDumpToDescriptor = {
    {"045E_02FF_0005_0001", "gamepad-045e-02ff.bin"},
    {"046A_0011_0006_0001", "keyboard-046a-0011.bin"},
    {"046D_0A37_0001_000C", "consumer-headset-046d-0a37.bin"},
    {"046D_B010_0001_000C", "mouse-bt-046d-b010-m557.bin"},
    {"046D_B010_0001_FF00", "mouse-bt-046d-b010-m557.bin"},
    {"046D_B010_0002_0001", "mouse-bt-046d-b010-m557.bin"},
    {"046D_B010_0002_FF00", "mouse-bt-046d-b010-m557.bin"},
    {"046D_B010_0006_0001", "mouse-bt-046d-b010-m557.bin"},
    {"046D_C077_0002_0001", "mouse-046d-c077.bin"},
    {"046D_C283_0004_0001", "joystick-046d-c283.bin"},
    {"046D_C52F_0001_000C", "consumer-046d-c52f-receiver.bin"},
    {"046D_C52F_0001_FF00", "vendor-046d-c52f-receiver-ff00-01.bin"},
    {"046D_C52F_0002_0001", "mouse-046d-c52f-receiver.bin"},
    {"046D_C52F_0002_FF00", "vendor-046d-c52f-receiver-ff00-02.bin"},
    {"046D_C534_0001_000C", "consumer-046d-c52f-receiver.bin"},
    {"046D_C534_0001_FF00", "vendor-046d-c52f-receiver-ff00-01.bin"},
    {"046D_C534_0002_0001", "mouse-046d-c534-receiver.bin"},
    {"046D_C534_0002_FF00", "vendor-046d-c52f-receiver-ff00-02.bin"},
    {"046D_C534_0006_0001", "keyboard-046d-c534-receiver.bin"},
    {"046D_C534_0080_0001", "sysctl-046d-c534-receiver.bin"},
    {"047F_C056_0001_000C", "consumer-headset-047f-c056.bin"},
    {"047F_C056_0003_FFA0", "vendor-headset-047f-c056-ffa0.bin"},
    {"047F_C056_0005_000B", "telephony-headset-047f-c056.bin"},
    {"1532_00A3_0002_0001", "mouse-razer-1532-00a3.bin"},
    {"17CC_1130_0000_FF01", "vendor-ni-17cc-1130.bin"},
};

// Where our caps knowingly differ from the dump: "<dump> <type> <value|button> <index> <field>".
// The headset's vendor collection is a fragment of a larger descriptor: on the device an
// earlier collection left Logical Maximum 1 in force, which the fragment cannot show.
const std::map<std::string, std::string> kKnownDifferences = {
    {"047F_C056_0003_FFA0 input value 0 logicalMax", "Logical Maximum carried over from an earlier collection"},
    {"047F_C056_0003_FFA0 output value 0 logicalMax", "Logical Maximum carried over from an earlier collection"},
};

// One field that differs. The key has the form used in kKnownDifferences and leaves out the
// values, which go into detail, so that a lookup does not depend on them.
struct Mismatch {
    std::string key;
    std::string detail;
};

// Compares two cap lists position by position and appends what differs to out. Order counts: the
// same caps in another order are reported as mismatches.
void CompareCapLists(const std::string& where, std::span<const ReportCap> ours, const std::vector<PpDataCap>& theirs,
                     std::vector<Mismatch>& out) {
    // With different lengths an index no longer pairs the same caps, and the loop could run past
    // the shorter list. One count mismatch is reported instead of many misleading ones.
    if (ours.size() != theirs.size()) {
        out.push_back({where + " count", std::to_string(ours.size()) + " vs " + std::to_string(theirs.size())});
        return;
    }
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const ReportCap& a = ours[i];
        const PpDataCap& b = theirs[i];
        // The trailing space joins the field name on, giving keys such as "047F_C056_0003_FFA0
        // input value 0 logicalMax". Changing this format breaks the lookup in kKnownDifferences.
        const std::string at = where + " " + std::to_string(i) + " ";
        // Both sides widen to long long, so signed logical limits, unsigned positions and the
        // isRange flag go through one comparison without wrapping.
        auto check = [&](const char* field, long long x, long long y) {
            if (x != y) out.push_back({at + field, std::to_string(x) + " vs " + std::to_string(y)});
        };
        check("reportId", a.reportId, b.reportId);
        check("usagePage", a.usagePage, b.usagePage);
        check("isRange", a.isRange, b.isRange);
        check("usageMin", a.usageMin, b.usageMin);
        check("usageMax", a.usageMax, b.usageMax);
        check("bytePosition", a.bytePosition, b.bytePosition);
        check("bitPosition", a.bitPosition, b.bitPosition);
        check("bitSize", a.bitSize, b.bitSize);
        check("reportCount", a.reportCount, b.reportCount);
        check("logicalMin", a.logicalMin, b.logicalMin);
        check("logicalMax", a.logicalMax, b.logicalMax);
        check("linkCollection", a.linkCollection, b.linkCollection);
        check("dataIndexMin", a.dataIndexMin, b.dataIndexMin);
        check("dataIndexMax", a.dataIndexMax, b.dataIndexMax);
    }
}

// Lists the differences between one parsed collection and one dump: the usage, then for each
// report type the length, the value caps and the button caps. It judges nothing itself; the caller
// picks the best fit and sorts out the known differences.
std::vector<Mismatch> CompareWithDump(const std::string& stem, const zp::hid::PreparsedData& data,
                                      const PpDataDump& dump) {
    std::vector<Mismatch> out;
    // The order has to agree with the numeric values of ReportType and with capsInfo, since t
    // indexes or converts to all three.
    const char* typeNames[] = {"input", "output", "feature"};
    // The caller passes only collections whose usage already matches, so there this stays silent;
    // it matters if the function is called without that filter.
    if (data.caps().usage != dump.usage || data.caps().usagePage != dump.usagePage) {
        out.push_back({stem + " collection usage", ""});
    }
    for (int t = 0; t < 3; ++t) {
        const auto type = static_cast<ReportType>(t);
        const std::string where = stem + " " + typeNames[t];
        const PpDataCapsInfo& info = dump.capsInfo[t];
        if (data.reportByteLength(type) != info.reportByteLength) {
            out.push_back({where + " length", std::to_string(data.reportByteLength(type)) + " vs " +
                                                  std::to_string(info.reportByteLength)});
        }
        // The dump keeps values and buttons of a type in one run, our side in two lists. Splitting
        // in order keeps each cap's index comparable.
        std::vector<PpDataCap> values, buttons;
        // lastCap is exclusive. The second bound keeps the loop inside the caps that were read if
        // the dump's header names more.
        for (std::size_t i = info.firstCap; i < info.lastCap && i < dump.caps.size(); ++i) {
            (dump.caps[i].isButton ? buttons : values).push_back(dump.caps[i]);
        }
        CompareCapLists(where + " value", data.valueCaps(type), values, out);
        CompareCapLists(where + " button", data.buttonCaps(type), buttons, out);
    }
    return out;
}

TEST(ParserCorpus, CapsEqualTheWindowsParsersApartFromNamedDifferences) {
    SKIP_WITHOUT_CORPUS();
    std::set<std::string> differencesSeen;
    for (const auto& [stem, descriptorFile] : kDumpToDescriptor) {
        const auto dump = ReadPpDataDump((kCorpus / "windows-ppdata" / (stem + ".pp_data")).string());
        ASSERT_TRUE(dump.has_value()) << stem;
        // The bytes are a temporary that is gone after this statement, so the collections must not
        // refer back to them.
        const auto collections = zp::hid::ParseTopLevelCollections(ReadBytes(kCorpus / descriptorFile));
        ASSERT_TRUE(collections.has_value()) << stem;
        // A descriptor may hold several collections of the same usage: take the one that fits best.
        std::vector<Mismatch> best;
        // An empty best list means a perfect fit, so it cannot also mean that no candidate has
        // been seen.
        bool found = false;
        for (const auto& data : *collections) {
            if (data.caps().usage != dump->usage || data.caps().usagePage != dump->usagePage) continue;
            auto mismatches = CompareWithDump(stem, data, *dump);
            // The first candidate is taken as it is, later ones only with fewer mismatches, so a
            // tie keeps the earlier collection.
            if (!found || mismatches.size() < best.size()) best = std::move(mismatches);
            found = true;
        }
        // Without this check a dump with no matching collection would leave best empty and count
        // as a perfect match.
        ASSERT_TRUE(found) << stem << ": no collection with the dump's usage";
        for (const Mismatch& m : best) {
            // An accepted difference is recorded, not just dropped, so that the loop at the end
            // can tell whether it still occurs.
            if (kKnownDifferences.count(m.key)) {
                differencesSeen.insert(m.key);
                continue;
            }
            ADD_FAILURE() << m.key << ": " << m.detail;
        }
    }
    // Keeps the exception list honest: once the parser agrees with the dump on a listed field,
    // that entry fails here until it is removed.
    for (const auto& [key, why] : kKnownDifferences) {
        EXPECT_TRUE(differencesSeen.count(key)) << "expected difference did not occur: " << key << " (" << why << ")";
    }
}

}  // namespace

namespace {

// The UPS 5131:2007 puts all of its feature fields into report 11; worked out by hand
// from the descriptor: 8 id bits + 2x4 + 3x1 + 5 padding + 4x24 + 16 + 24 + 24 = 184 bits.
TEST(ParserCorpus, PowerDeviceFeatureReportWorkedOutByHand) {
    SKIP_WITHOUT_CORPUS();
    const auto data = zp::hid::ParseReportDescriptor(ReadBytes(kCorpus / "ups-5131-2007-nut3227.bin"));
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->caps().usagePage, 0x84);
    EXPECT_EQ(data->caps().usage, 0x04);
    // 184 bits are 23 bytes, the id byte included.
    EXPECT_EQ(data->caps().featureReportByteLength, 23);
    EXPECT_EQ(data->caps().inputReportByteLength, 7);  // 8 + 24 + 16 + 4 + 4 bits
    // A type without reports has length 0; the id byte is not counted on its own.
    EXPECT_EQ(data->caps().outputReportByteLength, 0);

    struct Expected {
        std::uint16_t page, usage, bytePosition;
        std::uint8_t bitPosition;
        std::uint16_t bitSize;
        std::int32_t logicalMax;
    };
    // Stored last usage first within each main item, main items in descriptor order.
    const Expected values[] = {
        {0x84, 0x1F, 1, 4, 4, 15},        {0x84, 0x25, 1, 0, 4, 15},
        {0x85, 0x8E, 12, 0, 24, 0xFFFFFE}, {0x85, 0x8D, 9, 0, 24, 0xFFFFFE},
        {0x85, 0x8C, 6, 0, 24, 0xFFFFFE},  {0x85, 0x83, 3, 0, 24, 0xFFFFFE},
        {0x84, 0x40, 15, 0, 16, 0xFFFE},   {0x85, 0x67, 17, 0, 24, 0xFFFFFE},
        {0x85, 0x66, 20, 0, 24, 0xFFFFFE},
    };
    // The expected positions fill the report without a gap: byte 1 holds two 4-bit values, byte 2
    // the flags and padding, bytes 3 to 14 four 24-bit values, 15 and 16 one 16-bit value, 17 to
    // 19 and 20 to 22 the last two.
    const auto caps = data->valueCaps(ReportType::Feature);
    // Stops before the loop, which indexes values with the cap's position.
    ASSERT_EQ(caps.size(), std::size(values));
    ASSERT_EQ(data->caps().numberFeatureValueCaps, std::size(values));
    for (std::size_t i = 0; i < caps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(caps[i].reportId, 11);
        EXPECT_EQ(caps[i].usagePage, values[i].page);
        EXPECT_EQ(caps[i].usage, values[i].usage);
        EXPECT_EQ(caps[i].bytePosition, values[i].bytePosition);
        EXPECT_EQ(caps[i].bitPosition, values[i].bitPosition);
        EXPECT_EQ(caps[i].bitSize, values[i].bitSize);
        EXPECT_EQ(caps[i].reportCount, 1);
        EXPECT_EQ(caps[i].logicalMax, values[i].logicalMax);
    }
    // The three status flags are 1-bit fields, hence buttons; the 5 padding bits give no cap.
    const auto buttons = data->buttonCaps(ReportType::Feature);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0].usage, 0x8B);
    // Last usage first holds for buttons too: index 0 has the highest bit, 2, and index 2 has bit
    // 0.
    EXPECT_EQ(buttons[0].bitPosition, 2);
    EXPECT_EQ(buttons[2].usage, 0xD1);
    EXPECT_EQ(buttons[2].bitPosition, 0);

    // A value read back from a report as the device would send it.
    std::vector<std::uint8_t> report(23, 0);
    // The first byte has to carry the id of the report that holds the usage.
    report[0] = 11;
    // Bytes 9 to 11 belong to usage 0x8D in the table above. The lowest byte comes first, so 0x56,
    // 0x34, 0x12 reads as 0x123456.
    report[9] = 0x56;
    report[10] = 0x34;
    report[11] = 0x12;
    std::uint32_t value = 0;
    EXPECT_EQ(data->GetUsageValue(ReportType::Feature, 0x85, 0, 0x8D, value, report), zp::hid::UsageStatus::Success);
    EXPECT_EQ(value, 0x123456u);
}

// The longest feature report of the other two power devices, tallied by hand per report id.
TEST(ParserCorpus, PowerDeviceFeatureLengths) {
    SKIP_WITHOUT_CORPUS();
    const std::pair<const char*, std::uint16_t> cases[] = {
        {"ups-arduino-hidpowerdevice.bin", 3},   // reports 7..11 and others: 8 + 16 bits
        {"ups-cyberpower-cst135uc2.bin", 64},    // reports 40 and 41: 8 + 63 bytes
    };
    for (const auto& [file, length] : cases) {
        const auto data = zp::hid::ParseReportDescriptor(ReadBytes(kCorpus / file));
        ASSERT_TRUE(data.has_value()) << file;
        // The caps hold one feature length for the whole collection, that of the longest report,
        // not of a particular id.
        EXPECT_EQ(data->caps().featureReportByteLength, length) << file;
        // Padding counts towards a length too, so a correct length alone would not show that any
        // field was recognised.
        EXPECT_GT(data->caps().numberFeatureValueCaps, 0) << file;
    }
}

}  // namespace
