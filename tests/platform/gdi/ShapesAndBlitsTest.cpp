/*
 * Pins down the shape and blit calls of DeviceContext by painting on small surfaces and reading
 * back single pixels or the box around the changed ones. The context draws into the caller's
 * QImage, so a check can follow a call directly, with no step to finish the drawing. Rect holds
 * edges, right and bottom exclusive, while InkBounds answers a QRect of position and size, so the
 * expected numbers differ in form. Pens, brushes and modes stay selected for later calls.
 */
#include <gtest/gtest.h>

#include "ImageHelpers.h"
#include "platform/gdi/DeviceContext.h"

namespace zp::gdi {
namespace {

using testing::InkBounds;
using testing::Rgb32;
using testing::kWhite;
using testing::Solid;


TEST(DeviceContextState, SettersAnswerThePreviousValue) {
    QImage surface = Solid(4, 4, kWhite);
    DeviceContext dc(surface);
    // The first answer of each setter reveals the default: black-on-white stretching, a white
    // background colour, black text and an opaque background. The second call here answers what
    // the first one set.
    EXPECT_EQ(dc.SetStretchBltMode(StretchMode::Halftone), StretchMode::BlackOnWhite);
    EXPECT_EQ(dc.SetStretchBltMode(StretchMode::ColorOnColor), StretchMode::Halftone);
    EXPECT_EQ(dc.SetBkColor(Rgb(1, 2, 3)), Rgb(255, 255, 255));
    EXPECT_EQ(dc.SetTextColor(Rgb(4, 5, 6)), Rgb(0, 0, 0));
    EXPECT_EQ(dc.SetBkMode(BackgroundMode::Transparent), BackgroundMode::Opaque);
    EXPECT_EQ(dc.SelectPen(Pen::Solid(2, Rgb(35, 106, 168))), Pen{});
    EXPECT_EQ(dc.SelectBrush(Brush::Solid(Rgb(9, 9, 9))), Brush{});
    // The answer of SelectFont can be handed back later to restore the earlier font, which is how
    // callers borrow a context.
    const Font previous = dc.SelectFont(Font::Bold("Arial", 12));
    EXPECT_EQ(dc.SelectFont(previous), Font::Bold("Arial", 12));
}

TEST(DeviceContext, ConvertsASurfaceOfAnotherFormat) {
    QImage surface(3, 3, QImage::Format_ARGB32);
    surface.fill(qRgb(10, 20, 30));
    DeviceContext dc(surface);
    // Constructing the context already converts the caller's own image, and the colours in it
    // survive the change of format.
    EXPECT_EQ(surface.format(), QImage::Format_RGB32);
    dc.FillRect(Rect{0, 0, 1, 1}, Rgb(255, 0, 0));
    EXPECT_EQ(surface.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(surface.pixel(1, 1), qRgb(10, 20, 30));
}

TEST(FillRect, FillsRightAndBottomExclusiveAndClipsToTheSurface) {
    QImage surface = Solid(10, 10, kWhite);
    DeviceContext dc(surface);
    dc.FillRect(Rect{-5, 2, 4, 20}, Rgb(255, 255, 170));
    // Columns -5 to 3 are cut to 0 to 3, four wide, and rows 2 to 19 are cut to 2 to 9, eight
    // high.
    EXPECT_EQ(InkBounds(surface, kWhite), QRect(0, 2, 4, 8));
    dc.FillRect(Rect{6, 6, 3, 3}, 0);  // inverted: nothing
    EXPECT_EQ(InkBounds(surface, kWhite), QRect(0, 2, 4, 8));
}

TEST(RoundRect, TwoPixelFrameStaysInsideItsRectangleWithRoundedCorners) {
    QImage surface = Solid(200, 120, kWhite);
    DeviceContext dc(surface);
    const ColorRef blue = Rgb(35, 106, 168);
    dc.SelectPen(Pen::Solid(2, blue));
    // White on a white surface, so InkBounds sees the frame alone and not the fill.
    dc.SelectBrush(Brush::Solid(Rgb(255, 255, 255)));
    const Rect frame{31, 10, 191, 100};
    dc.RoundRect(frame, 30, 30);
    // 191 - 31 = 160 and 100 - 10 = 90: the two-pixel pen lies wholly inside the rectangle instead
    // of straddling its edge.
    EXPECT_EQ(InkBounds(surface, kWhite), QRect(31, 10, 160, 90));
    // Straight edges are crisp, two pixels of the pen colour.
    EXPECT_EQ(surface.pixel(111, 10), Rgb32(blue));
    EXPECT_EQ(surface.pixel(111, 11), Rgb32(blue));
    EXPECT_EQ(surface.pixel(111, 12), kWhite);
    EXPECT_EQ(surface.pixel(190, 55), Rgb32(blue));
    EXPECT_EQ(surface.pixel(31, 55), Rgb32(blue));
    // The corners are cut by the 30 x 30 ellipse.
    EXPECT_EQ(surface.pixel(31, 10), kWhite);
    // The corner's arc has a radius of 15 around (46, 25). The middle of this pixel is about 16.3
    // away from that point, so it lies outside the frame.
    EXPECT_EQ(surface.pixel(34, 13), kWhite);
    EXPECT_EQ(surface.pixel(190, 99), kWhite);
}

TEST(Rectangle, PenOutlineAroundABrushFill) {
    QImage surface = Solid(20, 20, kWhite);
    DeviceContext dc(surface);
    dc.SelectBrush(Brush::Solid(Rgb(255, 255, 170)));
    // No pen was selected, so the default one draws a black outline one pixel wide, and the fill
    // begins one pixel further in.
    dc.Rectangle(Rect{2, 3, 12, 9});
    EXPECT_EQ(InkBounds(surface, kWhite), QRect(2, 3, 10, 6));
    EXPECT_EQ(surface.pixel(2, 3), qRgb(0, 0, 0));
    EXPECT_EQ(surface.pixel(11, 8), qRgb(0, 0, 0));
    EXPECT_EQ(surface.pixel(3, 4), qRgb(255, 255, 170));
    EXPECT_EQ(surface.pixel(10, 7), qRgb(255, 255, 170));
}

TEST(DrawFocusRect, InvertsAlternatePixelsOfTheBorderAndUndoesItself) {
    QImage surface = Solid(12, 10, qRgb(255, 255, 170));
    const QImage before = surface;
    DeviceContext dc(surface);
    dc.DrawFocusRect(Rect{1, 1, 11, 9});
    // Inverting takes each channel from 255, so 255, 255, 170 becomes 0, 0, 85. Among the border
    // pixels checked here, those where x + y is even are inverted and the odd ones are gaps.
    EXPECT_EQ(surface.pixel(1, 1), qRgb(0, 0, 85));      // inverted
    EXPECT_EQ(surface.pixel(2, 1), qRgb(255, 255, 170));  // the gap of the dots
    EXPECT_EQ(surface.pixel(10, 1), qRgb(255, 255, 170));
    EXPECT_EQ(surface.pixel(1, 8), qRgb(255, 255, 170));
    EXPECT_EQ(surface.pixel(2, 8), qRgb(0, 0, 85));
    EXPECT_EQ(surface.pixel(5, 5), qRgb(255, 255, 170));  // inside: untouched
    // The same rectangle hits the same dots, and inverting twice gives the first colour back.
    // Erasing a focus mark therefore needs exactly the rectangle it was drawn with.
    dc.DrawFocusRect(Rect{1, 1, 11, 9});
    EXPECT_EQ(surface, before);
}

TEST(BitBlt, CopiesTheOverlapAndPutsASnapshotBack) {
    QImage surface = Solid(10, 10, kWhite);
    DeviceContext dc(surface);
    // Taken before any drawing, so that the last blit can restore the blank surface from it.
    const QImage background = dc.Snapshot();
    const QImage red = Solid(4, 4, qRgb(255, 0, 0));
    EXPECT_TRUE(dc.BitBlt(8, -1, 4, 4, red, 0, 0));
    // Two columns, 8 and 9, fit on the surface, and the row at -1 is lost, which leaves three of
    // the four rows.
    EXPECT_EQ(InkBounds(surface, kWhite), QRect(8, 0, 2, 3));
    // The surface onto itself, overlapping: only the two columns that exist are copied.
    EXPECT_TRUE(dc.BitBlt(7, 0, 4, 3, surface, 8, 0));
    EXPECT_EQ(surface.pixel(7, 0), qRgb(255, 0, 0));
    EXPECT_EQ(surface.pixel(8, 2), qRgb(255, 0, 0));
    EXPECT_EQ(surface.pixel(6, 0), kWhite);
    // Columns 8 and 9 went to 7 and 8, while column 9 keeps its red from the first blit, so the
    // ink is now three columns wide.
    EXPECT_EQ(InkBounds(surface, kWhite), QRect(7, 0, 3, 3));
    EXPECT_TRUE(dc.BitBlt(0, 0, 10, 10, background, 0, 0));
    EXPECT_EQ(surface, background);
    EXPECT_FALSE(dc.BitBlt(0, 0, 0, 5, red, 0, 0));
}

TEST(StretchBlt, UsesTheBoxFilterOnlyInHalftoneMode) {
    QImage stripes(2, 1, QImage::Format_RGB32);
    stripes.setPixel(0, 0, qRgb(0, 0, 0));
    stripes.setPixel(1, 0, kWhite);
    QImage surface = Solid(3, 1, qRgb(9, 9, 9));
    DeviceContext dc(surface);
    ASSERT_TRUE(dc.StretchBlt(0, 0, 3, 1, stripes, 0, 0, 2, 1));  // default mode: nearest
    // The middle target pixel has its centre exactly on the border between the two source pixels,
    // and nearest takes the right one, white. The box filter below takes half of each, 127.5,
    // rounded up to 128.
    EXPECT_EQ(surface.pixel(1, 0), kWhite);
    dc.SetStretchBltMode(StretchMode::Halftone);
    ASSERT_TRUE(dc.StretchBlt(0, 0, 3, 1, stripes, 0, 0, 2, 1));
    EXPECT_EQ(surface.pixel(1, 0), qRgb(128, 128, 128));
    EXPECT_FALSE(dc.StretchBlt(0, 0, 3, 1, stripes, 1, 0, 2, 1));  // source beyond the image
}

}  // namespace
}  // namespace zp::gdi

namespace zp::gdi {
namespace {

// A view can be zero pixels large for a moment; drawing on it does nothing.
TEST(DeviceContext, AnEmptySurfaceTakesEveryOperationQuietly) {
    QImage surface;
    DeviceContext dc(surface);
    EXPECT_EQ(dc.ClientRect(), (Rect{0, 0, 0, 0}));
    dc.FillRect(Rect{0, 0, 10, 10}, 0);
    dc.Rectangle(Rect{0, 0, 10, 10});
    dc.RoundRect(Rect{0, 0, 10, 10}, 30, 30);
    dc.DrawFocusRect(Rect{0, 0, 10, 10});
    dc.DrawText("PC 1", Rect{0, 0, 10, 10}, text::kCentre);
    const Bitmap picture(Solid(4, 4, qRgb(0, 255, 0)));
    EXPECT_FALSE(dc.DrawTransparent(picture, 0, 0, 4, 4, kKeyGreen));
    // The calls without an answer must not record a touched area either, and the surface stays
    // null instead of being given pixels.
    EXPECT_TRUE(dc.Touched().empty());
    EXPECT_TRUE(surface.isNull());
}

}  // namespace
}  // namespace zp::gdi
