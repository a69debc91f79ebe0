#include "platform/gdi/BoxFilter.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zp::gdi {
namespace {

// The target columns (or rows) first..last of the box filter: for each, the first source
// pixel it covers and the share of it and of the next span - 1 pixels, in units where the
// whole target pixel weighs the source length s. Every target pixel gets the same number
// of taps (the last ones of weight 0 where it needs fewer) so the loops do not branch.
struct Taps {
    std::int32_t span = 1;
    std::vector<std::int32_t> first;
    std::vector<std::uint32_t> weight;  // span entries per target pixel
};

// Target pixel i covers [i*s, (i+1)*s) and source pixel j covers [j*d, (j+1)*d) on a
// common axis scaled by s*d, so every overlap is a whole number and the weights of one
// target pixel add up to exactly s.
Taps BuildTaps(std::int32_t s, std::int32_t d, std::int32_t first, std::int32_t last) {
    Taps t;
    for (std::int32_t i = first; i < last; ++i) {
        const std::int64_t lo = std::int64_t(i) * s, hi = lo + s;
        const std::int64_t j0 = lo / d, j1 = (hi - 1) / d;
        t.span = std::max<std::int32_t>(t.span, std::int32_t(j1 - j0 + 1));
    }
    for (std::int32_t i = first; i < last; ++i) {
        const std::int64_t lo = std::int64_t(i) * s, hi = lo + s;
        // Start early enough that all span taps stay inside the source.
        const std::int64_t j0 = std::min<std::int64_t>(lo / d, std::int64_t(s) - t.span);
        t.first.push_back(std::int32_t(j0));
        for (std::int64_t j = j0; j < j0 + t.span; ++j) {
            const std::int64_t overlap = std::min(hi, (j + 1) * d) - std::max(lo, j * d);
            t.weight.push_back(std::uint32_t(std::max<std::int64_t>(overlap, 0)));
        }
    }
    return t;
}

// The part of targetRect that lies in [low, high) of the target, in targetRect's own
// coordinates.
bool VisibleSpan(std::int32_t origin, std::int32_t length, std::int32_t low, std::int32_t high,
                 std::int32_t& first, std::int32_t& last) {
    first = std::max(0, low - origin);
    last = std::min(length, high - origin);
    return first < last;
}

// The target pixels a resampling may write: those of target inside writable.
QRect Writable(const QImage& target, const QRect& writable) {
    return writable.isNull() ? target.rect() : writable.intersected(target.rect());
}

bool VisibleSpans(const QRect& targetRect, const QRect& open, std::int32_t& x0, std::int32_t& x1,
                  std::int32_t& y0, std::int32_t& y1) {
    return VisibleSpan(targetRect.x(), targetRect.width(), open.left(), open.left() + open.width(), x0, x1) &&
           VisibleSpan(targetRect.y(), targetRect.height(), open.top(), open.top() + open.height(), y0, y1);
}

// sum / total rounded to nearest, without a 64-bit division per channel. While the
// dividend stays below 2^32, q = (n * m) >> 64 with m = floor(2^64 / total) + 1 is the
// exact quotient: the error n * (m - 2^64 / total) / 2^64 is below 2^-32, less than the
// distance 1 / total from any fraction n / total to the next integer.
class AreaDivider {
public:
    explicit AreaDivider(std::uint64_t total)
        : total_(total), half_(total / 2), multiplier_(~std::uint64_t(0) / total + 1),
          fast_(total > 1 && 255 * total + total / 2 < (std::uint64_t(1) << 32)) {}
    int operator()(std::uint64_t sum) const {
        const std::uint64_t n = sum + half_;
        if (!fast_) return int(n / total_);
        return int((static_cast<unsigned __int128>(n) * multiplier_) >> 64);
    }

private:
    std::uint64_t total_;
    std::uint64_t half_;
    std::uint64_t multiplier_;
    bool fast_;
};

bool ValidInputs(const QImage& source, const QRect& sourceRect, const QImage& target,
                 const QRect& targetRect) {
    return !sourceRect.isEmpty() && !targetRect.isEmpty() &&
           source.format() == QImage::Format_RGB32 && target.format() == QImage::Format_RGB32 &&
           source.rect().contains(sourceRect);
}

}  // namespace

bool BoxStretch(const QImage& source, const QRect& sourceRect, QImage& target,
                const QRect& targetRect, const QRect& writable) {
    if (!ValidInputs(source, sourceRect, target, targetRect)) return false;
    const std::int32_t sw = sourceRect.width(), sh = sourceRect.height();
    const std::int32_t dw = targetRect.width(), dh = targetRect.height();
    std::int32_t x0, x1, y0, y1;
    if (!VisibleSpans(targetRect, Writable(target, writable), x0, x1, y0, y1)) return true;

    const Taps cols = BuildTaps(sw, dw, x0, x1);
    const Taps rows = BuildTaps(sh, dh, y0, y1);
    const std::int32_t rowFirst = rows.first.front();
    const std::int32_t rowLast = rows.first.back() + rows.span;
    const std::size_t width = std::size_t(x1 - x0);

    // Horizontal pass over just the source rows that the visible target rows use;
    // each channel sum is at most 255 * sw.
    std::vector<std::uint32_t> across(std::size_t(rowLast - rowFirst) * width * 3);
    for (std::int32_t r = rowFirst; r < rowLast; ++r) {
        const auto* line =
            reinterpret_cast<const QRgb*>(source.constScanLine(sourceRect.y() + r)) + sourceRect.x();
        std::uint32_t* out = &across[std::size_t(r - rowFirst) * width * 3];
        for (std::size_t c = 0; c < width; ++c) {
            const QRgb* in = line + cols.first[c];
            const std::uint32_t* w = &cols.weight[c * std::size_t(cols.span)];
            std::uint32_t red = 0, green = 0, blue = 0;
            for (std::int32_t k = 0; k < cols.span; ++k) {
                red += std::uint32_t(qRed(in[k])) * w[k];
                green += std::uint32_t(qGreen(in[k])) * w[k];
                blue += std::uint32_t(qBlue(in[k])) * w[k];
            }
            out[3 * c] = red;
            out[3 * c + 1] = green;
            out[3 * c + 2] = blue;
        }
    }

    const AreaDivider divide(std::uint64_t(sw) * std::uint64_t(sh));
    std::vector<std::uint64_t> sums(width * 3);
    for (std::int32_t r = y0; r < y1; ++r) {
        const std::size_t rowIndex = std::size_t(r - y0);
        std::fill(sums.begin(), sums.end(), 0);
        for (std::int32_t k = 0; k < rows.span; ++k) {
            const std::uint64_t w = rows.weight[rowIndex * std::size_t(rows.span) + std::size_t(k)];
            const std::uint32_t* in = &across[std::size_t(rows.first[rowIndex] + k - rowFirst) * width * 3];
            for (std::size_t c = 0; c < width * 3; ++c) sums[c] += in[c] * w;
        }
        auto* line = reinterpret_cast<QRgb*>(target.scanLine(targetRect.y() + r)) + targetRect.x();
        for (std::size_t c = 0; c < width; ++c)
            line[x0 + std::int32_t(c)] = qRgb(divide(sums[3 * c]), divide(sums[3 * c + 1]), divide(sums[3 * c + 2]));
    }
    return true;
}

bool NearestStretch(const QImage& source, const QRect& sourceRect, QImage& target,
                    const QRect& targetRect, const QRect& writable) {
    if (!ValidInputs(source, sourceRect, target, targetRect)) return false;
    const std::int64_t sw = sourceRect.width(), sh = sourceRect.height();
    const std::int64_t dw = targetRect.width(), dh = targetRect.height();
    std::int32_t x0, x1, y0, y1;
    if (!VisibleSpans(targetRect, Writable(target, writable), x0, x1, y0, y1)) return true;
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
