// The input presets carry the report descriptors of real devices: they must stay the
// recorded bytes, so the parser meets on the simulator what it meets in the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "sim/PresetCatalog.h"

namespace zp::sim {
namespace {

TEST(PresetReportDescriptors, AreTheRecordedBytesOfRealDevices) {
    const std::filesystem::path folder = std::filesystem::path(ZELLPORT_SHARED_FIXTURES) / "hid-descriptors";
    if (!std::filesystem::exists(folder)) GTEST_SKIP() << "shared fixtures " << folder << " are not there";
    const std::pair<const char*, const char*> cases[] = {
        {"keyboard", "keyboard-046a-0011.bin"},
        {"mouse", "mouse-046d-c077.bin"},
        {"joystick", "joystick-046d-c283.bin"},
        {"headset-speaker", "consumer-headset-046d-0a37.bin"},
        {"headset-bare", "consumer-headset-046d-0a37.bin"},
    };
    for (const auto& [preset, file] : cases) {
        SCOPED_TRACE(preset);
        std::ifstream in(folder / file, std::ios::binary);
        ASSERT_TRUE(in.good()) << folder / file;
        std::vector<std::uint8_t> recorded{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const Preset* p = FindPreset(preset);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->reportDescriptor, recorded);
    }
}

}  // namespace
}  // namespace zp::sim
