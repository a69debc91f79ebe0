// Drawing on a surface of more device pixels than logical ones: the coordinates stay
// logical, the pixels are the device's.
#include <gtest/gtest.h>

#include "ImageHelpers.h"
#include "platform/gdi/BoxFilter.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/PictureCache.h"

namespace zp::gdi {
namespace {

using testing::InkBounds;
using testing::kWhite;
using testing::Rgb32;

constexpr ColorRef kDenseKey = Rgb(0, 255, 0);
constexpr ColorRef kDenseFrameBlue = Rgb(35, 106, 168);

// A white surface of logical size w x h at the given density.
QImage Dense(int w, int h, double density) {
    QImage image(int(w * density + 0.5), int(h * density + 0.5), QImage::Format_RGB32);
    image.setDevicePixelRatio(density);
    image.fill(kWhite);
    return image;
}

// Every pixel of a (2w x 2h) image equal to the one of its aligned 2 x 2 block.
bool IsDoubled(const QImage& big) {
    for (int y = 0; y + 1 < big.height(); y += 2)
        for (int x = 0; x + 1 < big.width(); x += 2) {
            const QRgb p = big.pixel(x, y);
            if (big.pixel(x + 1, y) != p || big.pixel(x, y + 1) != p || big.pixel(x + 1, y + 1) != p) return false;
        }
    return true;
}

TEST(DenseSurface, EdgesLandOnTheNearestDevicePixel) {
    struct Case {
        double density;
        QRect ink;
    };
    for (const Case& c : {Case{1.0, QRect(1, 1, 2, 3)}, Case{1.5, QRect(2, 2, 3, 4)}, Case{2.0, QRect(2, 2, 4, 6)}}) {
        SCOPED_TRACE(c.density);
        QImage surface = Dense(10, 10, c.density);
        DeviceContext dc(surface);
        EXPECT_EQ(dc.ClientRect(), (Rect{0, 0, 10, 10}));
        dc.FillRect(Rect{1, 1, 3, 4}, Rgb(255, 0, 0));
        EXPECT_EQ(InkBounds(surface, kWhite), c.ink);
        EXPECT_EQ(dc.Touched(), (Rect{1, 1, 3, 4})) << "what was touched is told in logical pixels";
    }
}

TEST(DenseSurface, PicturesComeFromTheTwiceAsLargeDrawing) {
    const std::optional<Bitmap> small = Bitmap::LoadResource(158);
    const std::optional<Bitmap> large = Bitmap::LoadResource(158, 2);
    ASSERT_TRUE(small && large);
    EXPECT_EQ(large->width(), 2 * small->width());
    EXPECT_EQ(large->scale(), 2);

    // What the composition must give: the key replaced by white, box-filtered to the
    // device size of the square.
    QImage keyed = large->image().copy();
    for (int y = 0; y < keyed.height(); ++y)
        for (int x = 0; x < keyed.width(); ++x)
            if ((keyed.pixel(x, y) & 0xFFFFFF) == 0x00FF00) keyed.setPixel(x, y, kWhite);
    QImage expected(110, 110, QImage::Format_RGB32);
    ASSERT_TRUE(BoxStretch(keyed, keyed.rect(), expected, expected.rect()));

    PictureCache cache;
    for (PictureCache* pictures : {static_cast<PictureCache*>(nullptr), &cache}) {
        QImage surface = Dense(60, 60, 2.0);
        DeviceContext dc(surface);
        dc.UsePictureCache(pictures);
        dc.SetStretchBltMode(StretchMode::Halftone);
        ASSERT_TRUE(dc.DrawKeyedBitmap(*small, Rect{0, 0, 55, 55}, kDenseKey));
        EXPECT_EQ(surface.copy(0, 0, 110, 110).convertToFormat(QImage::Format_RGB32), expected)
            << (pictures ? "through the cache" : "drawn afresh");
        EXPECT_FALSE(IsDoubled(surface.copy(0, 0, 110, 110)));
    }
}

TEST(DenseSurface, OutlinesAndTextAreDrawnWithTheDevicePixels) {
    for (double density : {1.0, 2.0}) {
        SCOPED_TRACE(density);
        QImage surface = Dense(120, 80, density);
        DeviceContext dc(surface);
        const Pen old = dc.SelectPen(Pen::Solid(2, kDenseFrameBlue));
        dc.RoundRect(Rect{10, 10, 110, 70}, 30, 30);
        dc.SelectPen(old);
        // Across the left edge, halfway down: the pen's two logical pixels.
        int blue = 0;
        const int y = int(40 * density);
        for (int x = 0; x < int(30 * density); ++x) blue += surface.pixel(x, y) == Rgb32(kDenseFrameBlue);
        EXPECT_EQ(blue, int(2 * density));
    }
    QImage one = Dense(60, 20, 1.0), two = Dense(60, 20, 2.0);
    for (QImage* surface : {&one, &two}) {
        DeviceContext dc(*surface);
        dc.SelectFont(Font::Bold("Arial", 15));
        dc.DrawText("PC 2", Rect{0, 0, 60, 20}, text::kCentre);
    }
    EXPECT_EQ(DeviceContext(one).GetTextExtent("PC 2"), DeviceContext(two).GetTextExtent("PC 2"))
        << "measured in logical pixels at any density";
    const QRect small = InkBounds(one, kWhite), large = InkBounds(two, kWhite);
    EXPECT_NEAR(large.height(), 2 * small.height(), 2);
    EXPECT_FALSE(IsDoubled(two)) << "letters rasterised at the device's resolution";
}

TEST(DenseSurface, BlitsCopyLogicalAreasOfTheSameDensity) {
    QImage source = Dense(20, 20, 2.0);
    source.fill(qRgb(1, 2, 3));
    QImage surface = Dense(20, 20, 2.0);
    DeviceContext dc(surface);
    ASSERT_TRUE(dc.BitBlt(5, 5, 4, 3, source, 0, 0));
    EXPECT_EQ(InkBounds(surface, kWhite), QRect(10, 10, 8, 6));
    // A plain source is resampled onto the dense surface, its pixels as logical ones.
    QImage plain(4, 4, QImage::Format_RGB32);
    plain.fill(qRgb(9, 9, 9));
    QImage other = Dense(20, 20, 2.0);
    DeviceContext dc2(other);
    ASSERT_TRUE(dc2.BitBlt(0, 0, 4, 4, plain, 0, 0));
    EXPECT_EQ(InkBounds(other, kWhite), QRect(0, 0, 8, 8));
}

}  // namespace
}  // namespace zp::gdi
