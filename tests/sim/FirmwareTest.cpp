/*
 * Runs the simulated switch firmware on an in-memory World. Edits change plugs, cables and power,
 * raw feature reports are read and written, and the results are checked in the world's fields, in
 * later reports and in the USB tree built for a computer. Byte 0 of a report is its id and values
 * start at byte 1. Computers and the port names in edits count from 1, while switch, port and
 * reader indexes count from 0, so port "2" is ports[1] and computer 2 is reader 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <vector>

#include "platform/hid/Parser.h"
#include "sim/ComputerTree.h"
#include "sim/Firmware.h"
#include "sim/ReportDescriptors.h"
#include "sim/WorldEdits.h"

namespace zp::sim {
namespace {

// Sends the id in byte 0 and lets the firmware fill in the rest. A refused read is recorded but
// does not stop the test, so the caller still compares the returned bytes.
std::array<std::uint8_t, 5> Read(const World& w, int sw, int reader, std::uint8_t id) {
    std::array<std::uint8_t, 5> r{id};
    EXPECT_TRUE(ReadFeatureReport(w, sw, reader, r));
    return r;
}

bool Write(World& w, int sw, std::uint8_t id, std::uint8_t value) {
    std::array<std::uint8_t, 5> r{id, value};
    return WriteFeatureReport(w, sw, r);
}

// Plugs in list order, so a cascaded switch must come before the devices behind it: "3" first,
// then "3.2".
World WorldWith(std::initializer_list<std::pair<const char*, const char*>> plugs) {
    World w = NewWorld(4);
    std::string error;
    for (auto [port, preset] : plugs) EXPECT_TRUE(PlugDevice(w, port, preset, error)) << error;
    return w;
}

// Builds a fresh tree on each call, so the answer reflects the edits made so far.
bool Sees(const World& w, int pc, const std::string& preset) {
    ComputerTree tree(w, pc);
    std::function<bool(const UsbNode&)> has = [&](const UsbNode& n) {
        if (n.preset && n.preset->name == preset) return true;
        for (const auto& [port, child] : n.children)
            if (has(*child)) return true;
        return false;
    };
    for (const auto& root : tree.roots())
        if (has(*root)) return true;
    return false;
}

TEST(Firmware, ControlValueCarriesTheReadersUpstreamPort) {
    World w = WorldWith({{"2", "printer"}});
    std::string error;
    ASSERT_TRUE(SetBusy(w, "2", true, error));
    ASSERT_TRUE(SwitchPortTo(w, "2", 3, error));
    // For reader 3 the byte is 3 | 0x08 | 0x20 | 0xC0 = 0xEB: target computer, attached, busy, and
    // the reader in bits 6 and 7.
    for (int reader = 0; reader < 4; ++reader) {
        SCOPED_TRACE(reader);
        // Port index 1's control value is the first field of the shared read-only report.
        std::uint32_t expected = 3 | 0x08 | 0x20 | static_cast<std::uint32_t>(reader) << 6;
        EXPECT_EQ(ControlValue(w, 0, 1, reader), expected);
        EXPECT_EQ(Read(w, 0, reader, 2)[1], expected);
        // An empty port switched to computer 1 still reports the reader's port.
        EXPECT_EQ(Read(w, 0, reader, 1)[1], 1u | static_cast<std::uint32_t>(reader) << 6);
    }
}

TEST(Firmware, DeviceValueIsKeptExactlyAsWrittenAndSeenByEveryReader) {
    World w = WorldWith({{"1", "scanner"}});
    // Report 3 stores this byte whole. Reader bits mixed in, as in a control value, would turn
    // 0xB7 into 0xF7 for reader 1.
    ASSERT_TRUE(Write(w, 0, 3, 0xB7));
    EXPECT_EQ(w.switches[0].ports[0].deviceValue, 0xB7u);
    for (int reader = 0; reader < 4; ++reader) EXPECT_EQ(Read(w, 0, reader, 3)[1], 0xB7);
    // Unplugging leaves the stored value to the computers to clear.
    std::string error;
    ASSERT_TRUE(UnplugDevice(w, "1", error));
    EXPECT_EQ(Read(w, 0, 0, 3)[1], 0xB7);
    EXPECT_EQ(Read(w, 0, 0, 1)[1] & 0x08, 0);
}

TEST(Firmware, BusySignalLeavesWithTheUnpluggedPrinter) {
    World w = WorldWith({{"3", "printer"}});
    std::string error;
    ASSERT_TRUE(SetBusy(w, "3", true, error));
    EXPECT_EQ(Read(w, 0, 0, 2)[2] & 0x28, 0x28);  // port index 2: attached and busy
    ASSERT_TRUE(UnplugDevice(w, "3", error));
    ASSERT_TRUE(PlugDevice(w, "3", "scanner", error));
    EXPECT_EQ(Read(w, 0, 0, 2)[2] & 0x28, 0x08);  // the scanner that follows is not busy
}

TEST(Firmware, AssignRequestMovesTheDeviceBetweenComputers) {
    World w = WorldWith({{"2", "scanner"}});
    EXPECT_TRUE(Sees(w, 1, "scanner"));
    EXPECT_FALSE(Sees(w, 2, "scanner"));
    // The report takes the computer number, 2, but that computer reads as index 1, so the control
    // value read back is 2 | 0x08 | 0x40 = 0x4A.
    ASSERT_TRUE(Write(w, 0, 8, 2));  // usage 43: port index 1 to computer 2
    EXPECT_EQ(w.switches[0].ports[1].switchedTo, 2);
    EXPECT_FALSE(Sees(w, 1, "scanner"));
    EXPECT_TRUE(Sees(w, 2, "scanner"));
    EXPECT_EQ(Read(w, 0, 1, 2)[1], 2 | 0x08 | 1 << 6);  // reader 2 now finds it switched here
}

TEST(Firmware, RefusedWritesChangeNothingAndTheProbeIsAccepted) {
    World w = WorldWith({{"1", "mouse"}});
    // Compared after each case rather than once at the end, so a write that changes the world
    // fails under its own report id.
    const World before = w;
    struct Case {
        std::vector<std::uint8_t> report;
        bool accepted;
    };
    const Case cases[] = {
        {{1, 0, 0, 0, 0}, true},      // probe: control value of port 0, value 0
        {{2, 9, 9, 9, 9}, false},     // the read-only report
        {{7, 0, 0, 0, 0}, false},     // assign to computer 0
        {{7, 5, 0, 0, 0}, false},     // assign to computer 5
        {{11, 1, 0, 0, 0}, false},    // no such report
        {{3, 1}, false},              // shorter than the report
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.report[0]));
        EXPECT_EQ(WriteFeatureReport(w, 0, c.report), c.accepted);
        EXPECT_EQ(w, before);
    }
}

TEST(Firmware, ConnectedMaskFollowsCablesAndPower) {
    // Bit n stands for computer n + 1: pulling cable 2 clears bit 1, and powering off computer 3
    // clears bit 2.
    World w = NewWorld(3);
    EXPECT_EQ(ConnectedMask(w, 0), 0b0111u);
    std::string error;
    ASSERT_TRUE(SetCable(w, 2, false, error));
    EXPECT_EQ(ConnectedMask(w, 0), 0b0101u);
    ASSERT_TRUE(SetPower(w, 3, false, error));
    EXPECT_EQ(ConnectedMask(w, 0), 0b0001u);
    EXPECT_EQ(Read(w, 0, 0, 2)[4], 0b0001);
    EXPECT_TRUE(ComputerTree(w, 3).roots().empty());
}

TEST(Firmware, CascadedSwitchIsSeenThroughTheParentPortAndSeesTheParentUpstream) {
    World w = WorldWith({{"3", "switch"}, {"3.2", "keyboard"}});
    std::string error;
    // Only the parent port moves. The keyboard's own port stays on the inner switch's computer 1,
    // which is whichever computer the parent port is switched to.
    ASSERT_TRUE(SwitchPortTo(w, "3", 2, error));
    ASSERT_EQ(w.switches.size(), 2u);
    EXPECT_TRUE(Sees(w, 2, "keyboard"));
    EXPECT_FALSE(Sees(w, 1, "keyboard"));

    ComputerTree tree(w, 2);
    const UsbNode* inner = tree.Find("2-2.4");  // PC 2: usb2 port 2, switch hub port 4 = port 3
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->role, UsbNode::Role::SwitchHub);
    EXPECT_EQ(inner->switchIndex, 1);
    EXPECT_EQ(inner->reader, 0);
    // The inner controller reads the parent as the computer on its upstream port 1.
    EXPECT_EQ(Read(w, 1, inner->reader, 1)[1] >> 6, 0);
    EXPECT_EQ(ConnectedMask(w, 1), 0b0001u);
    // The inner switch's single connected bit depends on the computer its parent port is switched
    // to, so pulling that computer's cable on the outer switch clears it.
    ASSERT_TRUE(SetCable(w, 2, false, error));
    EXPECT_EQ(ConnectedMask(w, 1), 0u);

    // Unplugging the inner switch takes its devices with it.
    ASSERT_TRUE(UnplugDevice(w, "3", error));
    EXPECT_EQ(w.switches.size(), 1u);
    EXPECT_FALSE(w.switches[0].ports[2].attached());
}

// A feature report is written whole, so a usage sharing its report with another could not be set
// without also sending a value for its neighbour.
TEST(Firmware, ControllerDescriptorGivesEveryWritableUsageAReportOfItsOwn) {
    std::optional<hid::PreparsedData> parsed = hid::ParseReportDescriptor(ControllerReportDescriptor());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->caps().featureReportByteLength, 5);
    EXPECT_EQ(parsed->caps().numberFeatureValueCaps, 13);
    EXPECT_EQ(parsed->caps().usagePage, 0xFF00);

    std::vector<hid::ReportCap> caps(parsed->caps().numberFeatureValueCaps);
    // Goes in as the capacity of caps and comes back as the number filled, which bounds the loop
    // below.
    std::size_t count = caps.size();
    parsed->GetSpecificValueCaps(hid::ReportType::Feature, 0, 0, 0, caps, count);
    std::map<std::uint8_t, std::vector<std::uint16_t>> byReport;
    for (std::size_t i = 0; i < count; ++i) byReport[caps[i].reportId].push_back(caps[i].usage);
    for (std::uint16_t writable : {18, 26, 42, 58, 74, 27, 43, 59, 75}) {
        SCOPED_TRACE(writable);
        int reports = 0;
        for (const auto& [id, usages] : byReport)
            if (std::find(usages.begin(), usages.end(), writable) != usages.end()) {
                ++reports;
                EXPECT_EQ(usages.size(), 1u);
            }
        EXPECT_EQ(reports, 1);
    }
}

}  // namespace
}  // namespace zp::sim
