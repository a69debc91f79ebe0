/*
 * Builds an uncompressed BMP in memory: a 14-byte file header, a 40-byte info header, the palette
 * if there is one, then the pixel rows. At 8 and 4 bits ChoosePalette first goes over the whole
 * image, and NearestIndex then maps each pixel to an entry; at 24 bits neither is used. Alpha is
 * forced to 0xFF in pixels and key alike, so whole QRgb values can be compared.
 */
#include "BmpWriter.h"

#include <algorithm>
#include <map>
#include <vector>

namespace zp::tools {
namespace {

// Low byte first, as BMP requires: 0x1234 becomes 34 12.
void Put16(QByteArray& out, std::uint32_t v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}
void Put32(QByteArray& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Rows are padded to a multiple of 4 bytes. Three pixels at 24 bits need 9 bytes: (72 + 31) / 32
// is 3, which gives 12.
std::int32_t RowBytes(std::int32_t width, std::int32_t bits) { return ((width * bits + 31) / 32) * 4; }

int Distance(QRgb a, QRgb b) {
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

// Returns exactly size entries, and an image with fewer colours gets black for the rest.
std::vector<QRgb> ChoosePalette(const QImage& image, std::size_t size) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y) | 0xFF000000u];
    std::vector<std::pair<int, QRgb>> byCount;
    for (const auto& [colour, n] : counts) byCount.push_back({n, colour});
    // Equal counts are ordered by colour value, so the same image always gives the same palette.
    std::sort(byCount.begin(), byCount.end(), [](auto& a, auto& b) { return a.first > b.first || (a.first == b.first && a.second < b.second); });
    std::vector<QRgb> palette;
    for (const auto& entry : byCount) {
        if (palette.size() == size) break;
        palette.push_back(entry.second);
    }
    while (palette.size() < size) palette.push_back(qRgb(0, 0, 0));
    return palette;
}

// Uses the squared RGB distance, and the lower index wins a tie. A distance of -1 means that no
// entry has been accepted yet.
std::uint8_t NearestIndex(const std::vector<QRgb>& palette, QRgb colour, QRgb key) {
    std::size_t best = 0;
    int bestDistance = -1;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        if (palette[i] == key && colour != key) continue;
        const int d = Distance(palette[i], colour);
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return std::uint8_t(best);
}

}  // namespace

QByteArray EncodeBmp(const QImage& source, std::int32_t bits, QColor keyColour) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const QRgb key = keyColour.rgb() | 0xFF000000u;
    const std::int32_t w = image.width(), h = image.height();
    const std::size_t paletteSize = bits == 24 ? 0 : (std::size_t(1) << bits);
    const std::vector<QRgb> palette = paletteSize ? ChoosePalette(image, paletteSize) : std::vector<QRgb>{};
    const std::int32_t row = RowBytes(w, bits);
    // The pixels start after headers and palette: at 54 for 24 bits, 118 for 4 bits and 1078 for 8
    // bits.
    const std::uint32_t offset = 14 + 40 + std::uint32_t(palette.size()) * 4;

    QByteArray out;
    out.append("BM");
    Put32(out, offset + std::uint32_t(row * h));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, std::uint32_t(w));
    // A positive height tells readers that the bottom row comes first, which the loop over y has
    // to match.
    Put32(out, std::uint32_t(h));
    Put16(out, 1);
    Put16(out, std::uint32_t(bits));
    Put32(out, 0);  // uncompressed
    Put32(out, std::uint32_t(row * h));
    Put32(out, 2835);  // 72 dpi
    Put32(out, 2835);
    Put32(out, std::uint32_t(palette.size()));
    Put32(out, 0);
    for (QRgb c : palette) {
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append(char(0));
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray line(row, '\0');
        for (int x = 0; x < w; ++x) {
            const QRgb p = image.pixel(x, y) | 0xFF000000u;
            if (bits == 24) {
                line[3 * x] = char(qBlue(p));
                line[3 * x + 1] = char(qGreen(p));
                line[3 * x + 2] = char(qRed(p));
            } else if (bits == 8) {
                line[x] = char(NearestIndex(palette, p, key));
            } else {
                const std::uint8_t index = NearestIndex(palette, p, key);
                // The left pixel of a pair takes the high half of the byte: indexes 5 and 9 give
                // 0x59. The OR needs the line to start out zeroed.
                const int shift = (x % 2 == 0) ? 4 : 0;
                line[x / 2] = char(std::uint8_t(line[x / 2]) | std::uint8_t(index << shift));
            }
        }
        out.append(line);
    }
    return out;
}

}  // namespace zp::tools
