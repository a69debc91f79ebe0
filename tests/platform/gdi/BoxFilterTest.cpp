/*
 * Checks the area-averaging BoxStretch and the simpler NearestStretch on images small enough to
 * work out by hand. Row turns a list of grey levels into an image one pixel high and Greys reads
 * such a row back, so a case is just a source list, a width and an expected list. For larger sizes
 * Reference computes the same average by brute force, and the two images must match exactly. The
 * last tests cover sub-rectangles, targets that hang over the image and rectangles that are
 * refused.
 */
#include "platform/gdi/BoxFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ImageHelpers.h"

namespace zp::gdi {
namespace {

using testing::Solid;

QImage Row(const std::vector<int>& greys) {
    QImage image(int(greys.size()), 1, QImage::Format_RGB32);
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, 0, qRgb(greys[x], greys[x], greys[x]));
    return image;
}

// Reads the red channel alone, which is enough for images made by Row, where all three channels
// are equal. Mixing of channels is tested separately with coloured pixels.
std::vector<int> Greys(const QImage& image, int y = 0) {
    std::vector<int> out;
    for (int x = 0; x < image.width(); ++x) out.push_back(qRed(image.pixel(x, y)));
    return out;
}

struct RowCase {
    std::vector<int> source;
    int targetWidth;
    std::vector<int> expected;
};

TEST(BoxStretch, AveragesEachTargetPixelOverTheAreaItCovers) {
    const RowCase cases[] = {
        {{10, 20, 30}, 3, {10, 20, 30}},          // same size: a copy
        {{0, 255}, 1, {128}},                     // halving: the mean, rounded half up
        {{0, 90, 180}, 2, {30, 150}},             // 1.5 source pixels each: (0 + 45) / 1.5, (45 + 180) / 1.5
        {{0, 255}, 3, {0, 128, 255}},             // the middle target pixel straddles the edge
        {{0, 255}, 4, {0, 0, 255, 255}},          // an exact doubling stays sharp
        {{100}, 5, {100, 100, 100, 100, 100}},
        {{0, 50, 100, 150, 200}, 2, {40, 160}},   // 2.5 source pixels each, three taps
    };
    for (const auto& c : cases) {
        const QImage source = Row(c.source);
        // The target starts at grey 7, a value in none of the expected lists, so a pixel left
        // unwritten shows up as a mismatch.
        QImage target = Solid(c.targetWidth, 1, qRgb(7, 7, 7));
        ASSERT_TRUE(BoxStretch(source, source.rect(), target, target.rect()));
        EXPECT_EQ(Greys(target), c.expected) << "from " << c.source.size() << " to " << c.targetWidth;
    }
}

// The filter written the plain way: every source pixel's overlap with every target pixel.
QImage Reference(const QImage& source, int dw, int dh) {
    const int sw = source.width(), sh = source.height();
    QImage out(dw, dh, QImage::Format_RGB32);
    // Both axes are measured in units that avoid fractions: a target pixel is s units wide and a
    // source pixel d units. From 3 pixels to 2, target pixel 0 covers 0 to 3 and source pixel 1
    // covers 2 to 4, so they share 1 unit, half of that source pixel. Pixels that don't meet give
    // a negative difference, which the outer max turns into 0.
    const auto overlap = [](std::int64_t i, std::int64_t s, std::int64_t j, std::int64_t d) {
        return std::max<std::int64_t>(0, std::min((i + 1) * s, (j + 1) * d) - std::max(i * s, j * d));
    };
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            std::int64_t sum[3] = {};
            for (int sy = 0; sy < sh; ++sy)
                for (int sx = 0; sx < sw; ++sx) {
                    const std::int64_t w = overlap(x, sw, sx, dw) * overlap(y, sh, sy, dh);
                    const QRgb p = source.pixel(sx, sy);
                    sum[0] += qRed(p) * w;
                    sum[1] += qGreen(p) * w;
                    sum[2] += qBlue(p) * w;
                }
            // The weights of one target pixel add up to its own area, sw by sh units. Adding half
            // of that before dividing rounds half up: 0 and 255 shrunk to one pixel sum to 255
            // with a total of 2, and (255 + 1) / 2 is 128.
            const std::int64_t total = std::int64_t(sw) * sh;
            out.setPixel(x, y, qRgb(int((sum[0] + total / 2) / total), int((sum[1] + total / 2) / total),
                                    int((sum[2] + total / 2) / total)));
        }
    return out;
}

TEST(BoxStretch, AgreesWithThePlainAreaSumForManySizes) {
    QImage source(13, 11, QImage::Format_RGB32);
    // A fixed seed and unsigned arithmetic, which wraps in a defined way, give the same picture on
    // every run.
    std::uint32_t seed = 12345;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            source.setPixel(x, y, qRgb(int(seed >> 24), int((seed >> 16) & 0xFF), int((seed >> 8) & 0xFF)));
        }
    // The sizes include an exact copy, a single pixel, ratios just below and just above one, an
    // exact fivefold enlargement in height (55 from 11), and two that shrink one axis while
    // enlarging the other.
    for (const QSize size : {QSize(13, 11), QSize(1, 1), QSize(5, 4), QSize(12, 10), QSize(14, 12), QSize(29, 7),
                             QSize(55, 55), QSize(3, 40)}) {
        QImage target = Solid(size.width(), size.height(), 0);
        ASSERT_TRUE(BoxStretch(source, source.rect(), target, target.rect()));
        EXPECT_EQ(target, Reference(source, size.width(), size.height())) << size.width() << "x" << size.height();
    }
}

TEST(BoxStretch, CombinesBothAxesAndKeepsChannelsApart) {
    // 2 x 2 of pure red, green, blue and white down to one pixel.
    QImage source(2, 2, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(255, 0, 0));
    source.setPixel(1, 0, qRgb(0, 255, 0));
    source.setPixel(0, 1, qRgb(0, 0, 255));
    source.setPixel(1, 1, qRgb(255, 255, 255));
    QImage target = Solid(1, 1, 0);
    ASSERT_TRUE(BoxStretch(source, source.rect(), target, target.rect()));
    // Each channel is full in two of the four pixels, its own and the white one, so each averages
    // 510 / 4 = 127.5 and rounds up to 128.
    EXPECT_EQ(target.pixel(0, 0), qRgb(128, 128, 128));

    // A sub-rectangle of the source, upscaled 2 x 3 into a 4 x 3 area of a larger target.
    QImage big = Solid(6, 5, qRgb(1, 2, 3));
    ASSERT_TRUE(BoxStretch(source, QRect(1, 0, 1, 2), big, QRect(1, 1, 4, 3)));
    EXPECT_EQ(big.pixel(0, 1), qRgb(1, 2, 3));            // outside the area: untouched
    EXPECT_EQ(big.pixel(1, 1), qRgb(0, 255, 0));          // top third: the green source row
    EXPECT_EQ(big.pixel(4, 2), qRgb(128, 255, 128));      // middle: half green, half white
    EXPECT_EQ(big.pixel(2, 3), qRgb(255, 255, 255));
    EXPECT_EQ(big.pixel(5, 3), qRgb(1, 2, 3));
}

TEST(BoxStretch, WritesOnlyThePartOfTheTargetRectangleInsideTheImage) {
    const QImage source = Row({0, 255});
    QImage target = Solid(2, 1, qRgb(9, 9, 9));
    // The 4-pixel stretch starts one pixel left of the image: pixels 1 and 2 of it land.
    ASSERT_TRUE(BoxStretch(source, source.rect(), target, QRect(-1, 0, 4, 1)));
    // The whole stretch would be 0, 0, 255, 255. Its first pixel falls at column -1 and its last
    // at column 2, which leaves the middle two.
    EXPECT_EQ(Greys(target), (std::vector<int>{0, 255}));
    EXPECT_TRUE(BoxStretch(source, source.rect(), target, QRect(10, 10, 4, 1)));  // fully off: nothing
    EXPECT_EQ(Greys(target), (std::vector<int>{0, 255}));
}

TEST(BoxStretch, RefusesEmptyOrOutOfBoundsRectangles) {
    const QImage source = Row({1, 2});
    QImage target = Solid(2, 1, 0);
    EXPECT_FALSE(BoxStretch(source, QRect(), target, target.rect()));
    EXPECT_FALSE(BoxStretch(source, source.rect(), target, QRect(0, 0, 0, 1)));
    // Columns 1 and 2 are asked for, but the source ends at column 1. Unlike the target, which is
    // clipped, a source rectangle has to lie inside its image.
    EXPECT_FALSE(BoxStretch(source, QRect(1, 0, 2, 1), target, target.rect()));
    EXPECT_FALSE(NearestStretch(source, QRect(0, 0, 3, 1), target, target.rect()));
}

TEST(NearestStretch, PicksTheSourcePixelUnderEachTargetCentre) {
    const QImage source = Row({10, 20, 30});
    QImage target = Solid(6, 1, 0);
    ASSERT_TRUE(NearestStretch(source, source.rect(), target, target.rect()));
    EXPECT_EQ(Greys(target), (std::vector<int>{10, 10, 20, 20, 30, 30}));
    QImage half = Solid(2, 1, 0);
    ASSERT_TRUE(NearestStretch(source, source.rect(), half, half.rect()));
    // The two target centres lie at 0.75 and 2.25 in source pixels, so they pick pixels 0 and 2,
    // and the middle one is skipped rather than blended in.
    EXPECT_EQ(Greys(half), (std::vector<int>{10, 30}));
}

}  // namespace
}  // namespace zp::gdi
