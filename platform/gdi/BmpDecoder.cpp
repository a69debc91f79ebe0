/*
 * Turns an uncompressed BMP held in memory into a 32-bit RGB image, or gives none. The header,
 * palette and pixel area are checked against the buffer's size first, so the pixel loop reads rows
 * without bounds checks and tests only palette indices.
 */
#include "platform/gdi/BmpDecoder.h"

#include <vector>

namespace zp::gdi {
namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::uint32_t kUncompressed = 0;
constexpr std::int64_t kMaxSide = 1 << 15;

// Little-endian, with no bounds check: the caller must have checked the size.
std::uint32_t U16(std::span<const std::uint8_t> d, std::size_t at) { return std::uint32_t(d[at]) | (std::uint32_t(d[at + 1]) << 8); }
std::uint32_t U32(std::span<const std::uint8_t> d, std::size_t at) { return U16(d, at) | (U16(d, at + 2) << 16); }

}  // namespace

std::optional<DecodedBmp> DecodeBmp(std::span<const std::uint8_t> d) {
    // These 54 bytes cover every fixed header field read below.
    if (d.size() < kFileHeader + 40 || d[0] != 'B' || d[1] != 'M') return std::nullopt;
    const std::uint64_t pixelOffset = U32(d, 10);
    const std::uint32_t headerSize = U32(d, 14);
    if (headerSize < 40 || kFileHeader + headerSize > d.size()) return std::nullopt;
    const std::int64_t width = std::int32_t(U32(d, 18));
    const std::int64_t signedHeight = std::int32_t(U32(d, 22));
    const std::uint32_t bits = U16(d, 28);
    if (U16(d, 26) != 1 || U32(d, 30) != kUncompressed) return std::nullopt;
    const bool topDown = signedHeight < 0;
    // In 64 bits, negating even the lowest 32-bit height cannot overflow.
    const std::int64_t height = topDown ? -signedHeight : signedHeight;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;

    std::vector<QRgb> palette;
    if (bits <= 8) {
        std::uint64_t count = U32(d, 46);
        // Zero stands for a full palette: 16 entries at 4 bits.
        if (count == 0) count = std::uint64_t(1) << bits;
        if (count > (std::uint64_t(1) << bits)) return std::nullopt;
        const std::uint64_t at = kFileHeader + headerSize;
        if (at + count * 4 > d.size()) return std::nullopt;
        // Entries are stored blue, green, red, unused.
        for (std::uint64_t i = 0; i < count; ++i)
            palette.push_back(qRgb(d[at + 4 * i + 2], d[at + 4 * i + 1], d[at + 4 * i]));
    }

    // Rows are padded to four bytes: 5 pixels at 24 bits are 120 bits, so 16 bytes.
    const std::uint64_t rowBytes = ((std::uint64_t(width) * bits + 31) / 32) * 4;
    if (pixelOffset > d.size() || rowBytes * std::uint64_t(height) > d.size() - pixelOffset) return std::nullopt;

    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull()) return std::nullopt;
    for (std::int64_t y = 0; y < height; ++y) {
        // A positive height means the bottom row is stored first.
        const std::uint8_t* row = d.data() + pixelOffset + rowBytes * std::uint64_t(topDown ? y : height - 1 - y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (std::int64_t x = 0; x < width; ++x) {
            if (bits == 24) {
                out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
            } else if (bits == 32) {
                out[x] = qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
            } else {
                const std::uint64_t bit = std::uint64_t(x) * bits;
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 3 gives bit 12, so
                // byte 1 shifted by 0, its low half.
                const std::uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // A palette may be shorter than the depth allows; one index past it rejects the
                // whole picture.
                if (index >= palette.size()) return std::nullopt;
                out[x] = palette[index];
            }
        }
    }
    return DecodedBmp{image, std::int32_t(bits)};
}

}  // namespace zp::gdi
