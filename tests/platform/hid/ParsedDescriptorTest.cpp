// An open device's descriptor is parsed again only when the bytes it gives change.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/hid/Access.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A device whose descriptor and readability the test changes between calls. ParsedDescriptor comes
// from the base class and gets its bytes through GetReportDescriptor.
class DescriptorDevice final : public zp::hid::Device {
public:
    Bytes descriptor;
    bool readable = true;
    bool GetAttributes(zp::hid::Attributes&) override { return true; }
    bool GetReportDescriptor(Bytes& out) override {
        // The bytes are handed out even when the read is reported as failed, so the caller has to
        // go by the result and not by what out holds.
        out = descriptor;
        return readable;
    }
    bool GetFeature(std::span<std::uint8_t>) override { return false; }
    bool SetFeature(std::span<const std::uint8_t>) override { return false; }
};

// A vendor collection with one feature report of count bytes.
Bytes WithFeatureBytes(std::uint8_t count) {
    return {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00,
            0x75, 0x08, 0x95, count, 0x09, 0x02, 0xB1, 0x02, 0xC0};
}

TEST(ParsedDescriptor, IsKeptWhileTheBytesStandAndFollowsThemWhenTheyChange) {
    DescriptorDevice device;
    device.descriptor = WithFeatureBytes(4);
    const auto first = device.ParsedDescriptor();
    ASSERT_TRUE(first);
    // One more than the 4 data bytes, because the length counts the report id byte in front.
    EXPECT_EQ(first->caps().featureReportByteLength, 5);
    EXPECT_EQ(device.ParsedDescriptor(), first) << "the same bytes, the same parse";

    device.descriptor = WithFeatureBytes(9);
    const auto second = device.ParsedDescriptor();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->caps().featureReportByteLength, 10) << "other bytes are parsed again";

    // A good parse was kept just before; it must not be given out for bytes that fail.
    device.descriptor = {0x06, 0x00};
    EXPECT_FALSE(device.ParsedDescriptor()) << "bytes that do not parse";
    // The good bytes come back first, so only readable can explain the next failure.
    device.descriptor = WithFeatureBytes(9);
    device.readable = false;
    EXPECT_FALSE(device.ParsedDescriptor()) << "a descriptor that cannot be read";
    device.readable = true;
    EXPECT_EQ(device.ParsedDescriptor()->caps().featureReportByteLength, 10);
}

}  // namespace
