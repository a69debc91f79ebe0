/*
 * Checks the BMP decoder on files built in memory, so that each header field and stored byte is
 * known. Put and File assemble a valid file; the tests decode such files and compare pixels, or
 * damage one field at a time and expect no result.
 */
#include "platform/gdi/BmpDecoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace zp::gdi {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low n bytes of v, lowest first, as BMP stores numbers: 0x1234 with n = 2 gives 0x34,
// 0x12.
void Put(Bytes& b, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}

// A file with a BITMAPINFOHEADER, the given palette (0xRRGGBB entries) and rows
// exactly as they are to be stored (padding included).
Bytes File(std::int32_t w, std::int32_t h, int bits, const std::vector<std::uint32_t>& palette, const Bytes& rows) {
    Bytes b = {'B', 'M'};
    // Pixels start after the 14-byte file header, the 40-byte info header and four bytes per
    // palette entry, so at 62 with two entries.
    const std::uint32_t offset = 14 + 40 + std::uint32_t(palette.size()) * 4;
    Put(b, offset + std::uint32_t(rows.size()), 4);
    Put(b, 0, 4);
    Put(b, offset, 4);
    Put(b, 40, 4);
    Put(b, std::uint32_t(w), 4);
    // The cast keeps the bit pattern of a negative height, which marks a top-down file.
    Put(b, std::uint32_t(h), 4);
    Put(b, 1, 2);
    Put(b, std::uint32_t(bits), 2);
    Put(b, 0, 4);
    Put(b, std::uint32_t(rows.size()), 4);
    Put(b, 2835, 4);
    Put(b, 2835, 4);
    Put(b, std::uint32_t(palette.size()), 4);
    Put(b, 0, 4);
    for (std::uint32_t rgb : palette) Put(b, rgb, 4);  // 0xRRGGBB is stored B, G, R, 0
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

TEST(DecodeBmp, ReadsBottomUpTwentyFourBitRowsWithPadding) {
    // 2 x 2: bottom row blue, red; top row green, white; rows padded to 8 bytes.
    const Bytes rows = {0xFF, 0, 0, 0, 0, 0xFF, 0, 0,  0, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0};
    const auto bmp = DecodeBmp(File(2, 2, 24, {}, rows));
    ASSERT_TRUE(bmp.has_value());
    EXPECT_EQ(bmp->bitsPerPixel, 24);
    EXPECT_EQ(bmp->image.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(bmp->image.pixel(1, 0), qRgb(255, 255, 255));
    EXPECT_EQ(bmp->image.pixel(0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(bmp->image.pixel(1, 1), qRgb(255, 0, 0));
}

TEST(DecodeBmp, ReadsSixteenColourNibblesHighFirstAndTopDownFiles) {
    const std::vector<std::uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    // Top-down (negative height), one row of three pixels: indices 1, 2, 3.
    const auto bmp = DecodeBmp(File(3, -1, 4, palette, {0x12, 0x30, 0, 0}));
    ASSERT_TRUE(bmp.has_value());
    EXPECT_EQ(bmp->bitsPerPixel, 4);
    EXPECT_EQ(bmp->image.size(), QSize(3, 1));
    EXPECT_EQ(bmp->image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(bmp->image.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(bmp->image.pixel(2, 0), qRgb(0, 0, 255));
}

TEST(DecodeBmp, RefusesDamagedFilesInsteadOfReadingPastThem) {
    // This file must decode first; otherwise the refusals below would prove nothing about the
    // damage.
    const Bytes good = File(2, 1, 8, {0x000000, 0xFFFFFF}, {0, 1, 0, 0});
    ASSERT_TRUE(DecodeBmp(good).has_value());

    std::vector<std::pair<const char*, Bytes>> bad;
    bad.push_back({"empty", {}});
    bad.push_back({"truncated pixels", Bytes(good.begin(), good.end() - 1)});
    Bytes magic = good;
    magic[0] = 'X';
    bad.push_back({"magic", magic});
    Bytes index = good;
    index.back() = 0;
    // The stored row is 0, 1, 0, 0, so the third byte from the end is the second pixel.
    index[index.size() - 3] = 7;  // a palette of two entries, index 7
    bad.push_back({"palette index", index});
    Bytes compressed = good;
    // Byte 30 is the lowest byte of the compression field: 14 for the file header plus 16 into the
    // info header.
    compressed[30] = 1;
    bad.push_back({"compressed", compressed});
    Bytes offset = good;
    // The offset becomes 65535, far beyond the 66 bytes of the file.
    offset[10] = 0xFF;
    offset[11] = 0xFF;
    bad.push_back({"pixel offset", offset});
    // The size would be about 3 * 2^40 bytes, which does not fit 32 bits, while only four bytes
    // follow.
    bad.push_back({"huge", File(1 << 20, 1 << 20, 24, {}, {0, 0, 0, 0})});
    bad.push_back({"zero width", File(0, 1, 24, {}, {0, 0, 0, 0})});
    // Four bytes are a full padded row for one 16-bit pixel, so only the depth can cause the
    // refusal.
    bad.push_back({"odd depth", File(1, 1, 16, {}, {0, 0, 0, 0})});
    for (const auto& [what, bytes] : bad) EXPECT_FALSE(DecodeBmp(bytes).has_value()) << what;
}

}  // namespace
}  // namespace zp::gdi
