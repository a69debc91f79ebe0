#include "platform/gdi/BoxFilter.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zp::gdi {
namespace {

// One target column (or row) of the box filter: the source pixels it covers and how
// much of each, in units where the whole target pixel weighs `total`.
struct Tap {
    std::int32_t source;
    std::uint32_t weight;
};

struct Taps {
    std::vector<std::uint32_t> start;  // offset into taps for each target index, plus end
    std::vector<Tap> taps;
};

// Target pixel i covers [i*s, (i+1)*s) and source pixel j covers [j*d, (j+1)*d) on a
// common axis scaled by s*d, so every overlap is a whole number and the weights of one
// target pixel add up to exactly s.
Taps BuildTaps(std::int32_t s, std::int32_t d, std::int32_t first, std::int32_t last) {
    Taps t;
    t.start.reserve(std::size_t(last - first) + 1);
    for (std::int32_t i = first; i < last; ++i) {
        t.start.push_back(std::uint32_t(t.taps.size()));
        const std::int64_t lo = std::int64_t(i) * s;
        const std::int64_t hi = lo + s;
        for (std::int64_t j = lo / d; j * d < hi; ++j) {
            const std::int64_t overlap = std::min(hi, (j + 1) * d) - std::max(lo, j * d);
            if (overlap > 0) t.taps.push_back({std::int32_t(j), std::uint32_t(overlap)});
        }
    }
    t.start.push_back(std::uint32_t(t.taps.size()));
    return t;
}

// The part of targetRect that lies on target, in targetRect's own coordinates.
bool VisibleSpan(std::int32_t origin, std::int32_t length, std::int32_t limit, std::int32_t& first,
                 std::int32_t& last) {
    first = std::max(0, -origin);
    last = std::min(length, limit - origin);
    return first < last;
}

bool ValidInputs(const QImage& source, const QRect& sourceRect, const QImage& target,
                 const QRect& targetRect) {
    return !sourceRect.isEmpty() && !targetRect.isEmpty() &&
           source.format() == QImage::Format_RGB32 && target.format() == QImage::Format_RGB32 &&
           source.rect().contains(sourceRect);
}

}  // namespace

bool BoxStretch(const QImage& source, const QRect& sourceRect, QImage& target,
                const QRect& targetRect) {
    if (!ValidInputs(source, sourceRect, target, targetRect)) return false;
    const std::int32_t sw = sourceRect.width(), sh = sourceRect.height();
    const std::int32_t dw = targetRect.width(), dh = targetRect.height();
    std::int32_t x0, x1, y0, y1;
    if (!VisibleSpan(targetRect.x(), dw, target.width(), x0, x1) ||
        !VisibleSpan(targetRect.y(), dh, target.height(), y0, y1))
        return true;

    const Taps cols = BuildTaps(sw, dw, x0, x1);
    const Taps rows = BuildTaps(sh, dh, y0, y1);
    const std::int32_t rowFirst = rows.taps.front().source;
    const std::int32_t rowLast = rows.taps.back().source + 1;
    const std::size_t width = std::size_t(x1 - x0);

    // Horizontal pass over just the source rows that the visible target rows use;
    // each channel sum is at most 255 * sw.
    std::vector<std::uint32_t> across(std::size_t(rowLast - rowFirst) * width * 3);
    for (std::int32_t r = rowFirst; r < rowLast; ++r) {
        const auto* line =
            reinterpret_cast<const QRgb*>(source.constScanLine(sourceRect.y() + r)) + sourceRect.x();
        std::uint32_t* out = &across[std::size_t(r - rowFirst) * width * 3];
        for (std::size_t c = 0; c < width; ++c) {
            std::uint32_t red = 0, green = 0, blue = 0;
            for (std::uint32_t k = cols.start[c]; k < cols.start[c + 1]; ++k) {
                const QRgb p = line[cols.taps[k].source];
                const std::uint32_t w = cols.taps[k].weight;
                red += std::uint32_t(qRed(p)) * w;
                green += std::uint32_t(qGreen(p)) * w;
                blue += std::uint32_t(qBlue(p)) * w;
            }
            out[3 * c] = red;
            out[3 * c + 1] = green;
            out[3 * c + 2] = blue;
        }
    }

    const std::uint64_t total = std::uint64_t(sw) * std::uint64_t(sh);
    for (std::int32_t r = y0; r < y1; ++r) {
        auto* line = reinterpret_cast<QRgb*>(target.scanLine(targetRect.y() + r)) + targetRect.x();
        const std::size_t rowIndex = std::size_t(r - y0);
        for (std::size_t c = 0; c < width; ++c) {
            std::uint64_t red = 0, green = 0, blue = 0;
            for (std::uint32_t k = rows.start[rowIndex]; k < rows.start[rowIndex + 1]; ++k) {
                const std::uint32_t* in =
                    &across[(std::size_t(rows.taps[k].source - rowFirst) * width + c) * 3];
                const std::uint64_t w = rows.taps[k].weight;
                red += in[0] * w;
                green += in[1] * w;
                blue += in[2] * w;
            }
            line[x0 + std::int32_t(c)] = qRgb(int((red + total / 2) / total),
                                              int((green + total / 2) / total),
                                              int((blue + total / 2) / total));
        }
    }
    return true;
}

bool NearestStretch(const QImage& source, const QRect& sourceRect, QImage& target,
                    const QRect& targetRect) {
    if (!ValidInputs(source, sourceRect, target, targetRect)) return false;
    const std::int64_t sw = sourceRect.width(), sh = sourceRect.height();
    const std::int64_t dw = targetRect.width(), dh = targetRect.height();
    std::int32_t x0, x1, y0, y1;
    if (!VisibleSpan(targetRect.x(), std::int32_t(dw), target.width(), x0, x1) ||
        !VisibleSpan(targetRect.y(), std::int32_t(dh), target.height(), y0, y1))
        return true;
    for (std::int32_t r = y0; r < y1; ++r) {
        const std::int32_t sy = std::int32_t(((2 * std::int64_t(r) + 1) * sh) / (2 * dh));
        const auto* in =
            reinterpret_cast<const QRgb*>(source.constScanLine(sourceRect.y() + sy)) + sourceRect.x();
        auto* out = reinterpret_cast<QRgb*>(target.scanLine(targetRect.y() + r)) + targetRect.x();
        for (std::int32_t c = x0; c < x1; ++c)
            out[c] = in[((2 * std::int64_t(c) + 1) * sw) / (2 * dw)];
    }
    return true;
}

}  // namespace zp::gdi
