/*
 * Checks two ways of drawing a picture that has a key colour. DrawKeyedBitmap turns the key pixels
 * white whatever lay beneath, and its result must equal KeyToWhite followed by BoxStretch.
 * DrawTransparent lets the surface show through them instead. The surfaces start in colours that
 * tell painted pixels from untouched ones.
 */
#include <gtest/gtest.h>

#include "ImageHelpers.h"
#include "platform/gdi/BoxFilter.h"
#include "platform/gdi/DeviceContext.h"
#include "tests/support/ExpectedKindsAndPictures.h"

namespace zp::gdi {
namespace {

using testing::kWhite;
using testing::Solid;

// qRgb sets full alpha, and so does pixel() on an RGB32 image, so whole values can be compared
// without masking.
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kRed = qRgb(222, 36, 49);

// 4 x 4: a green ring around a red 2 x 2 centre.
Bitmap Ring() {
    QImage image = Solid(4, 4, kGreen);
    for (int y = 1; y < 3; ++y)
        for (int x = 1; x < 3; ++x) image.setPixel(x, y, kRed);
    return Bitmap(image);
}

// Takes the image by value, so the caller's picture keeps its key pixels. The replacement has to
// come before any stretch: averaging first would blend green into the neighbours, and those pixels
// would no longer equal the key.
QImage KeyToWhite(QImage image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == kGreen) image.setPixel(x, y, kWhite);
    return image;
}

TEST(DrawKeyedBitmap, KeyPixelsBecomeWhiteWhateverTheSurfaceShowed) {
    QImage surface = Solid(8, 8, qRgb(0, 0, 200));
    DeviceContext dc(surface);
    dc.SetStretchBltMode(StretchMode::Halftone);
    // The target is 4 x 4 like the picture, so no pixels are blended: surface pixel (3, 3) is ring
    // pixel (1, 1), red, and (5, 3) is ring pixel (3, 1), part of the key.
    ASSERT_TRUE(dc.DrawKeyedBitmap(Ring(), Rect{2, 2, 6, 6}, kKeyGreen));
    EXPECT_EQ(surface.pixel(2, 2), kWhite);
    EXPECT_EQ(surface.pixel(5, 3), kWhite);
    EXPECT_EQ(surface.pixel(3, 3), kRed);
    EXPECT_EQ(surface.pixel(1, 1), qRgb(0, 0, 200));  // outside the target: untouched
    EXPECT_EQ(surface.pixel(6, 6), qRgb(0, 0, 200));
    EXPECT_EQ(dc.Touched(), (Rect{2, 2, 6, 6}));
}

TEST(DrawKeyedBitmap, EqualsTheKeyReplacedByWhiteAndBoxStretchedForEveryDevicePicture) {
    for (const auto& expected : zp::expected::kPictures) {
        if (expected.look != zp::expected::Look::Disc) continue;
        const int id = expected.id;
        const auto picture = Bitmap::LoadResource(id);
        ASSERT_TRUE(picture.has_value()) << id;
        QImage surface = Solid(60, 60, qRgb(10, 20, 30));
        DeviceContext dc(surface);
        dc.SetStretchBltMode(StretchMode::Halftone);
        // Rect gives edges with right and bottom exclusive, so this is 58 - 3 = 55 by 57 - 2 = 55
        // pixels, the same area as the QRect passed to BoxStretch below. Its last pixel is (57,
        // 56).
        ASSERT_TRUE(dc.DrawKeyedBitmap(*picture, Rect{3, 2, 58, 57}, kKeyGreen)) << id;

        // From here on expected is the image and hides the table entry; id, copied out earlier,
        // still names the picture.
        QImage expected = Solid(60, 60, qRgb(10, 20, 30));
        const QImage white = KeyToWhite(picture->image());
        BoxStretch(white, white.rect(), expected, QRect(3, 2, 55, 55));
        // Both images start from the same fill, so comparing them whole also proves that the
        // margin around the target was left alone.
        ASSERT_EQ(surface, expected) << id;
        EXPECT_EQ(surface.pixel(3, 2), kWhite) << id;    // the green corners come out white
        EXPECT_EQ(surface.pixel(57, 56), kWhite) << id;
    }
}

TEST(DrawKeyedBitmap, PicturesLargerThanTheBackdropGetWhiteThereToo) {
    QImage big = Solid(80, 80, kRed);
    big.setPixel(75, 75, kGreen);
    big.setPixel(5, 5, kGreen);
    QImage surface = Solid(80, 80, 0);
    DeviceContext dc(surface);
    ASSERT_TRUE(dc.DrawKeyedBitmap(Bitmap(big), Rect{0, 0, 80, 80}, kKeyGreen));
    EXPECT_EQ(surface.pixel(75, 75), kWhite);
    EXPECT_EQ(surface.pixel(5, 5), kWhite);
}

TEST(DrawKeyedBitmap, DrawsNothingIntoAnEmptyTarget) {
    QImage surface = Solid(8, 8, qRgb(1, 2, 3));
    const QImage before = surface;
    DeviceContext dc(surface);
    // Three kinds of nothing to draw: a target of zero width, one with its edges reversed, and a
    // null picture. Each answers false.
    EXPECT_FALSE(dc.DrawKeyedBitmap(Ring(), Rect{4, 4, 4, 8}, kKeyGreen));
    EXPECT_FALSE(dc.DrawKeyedBitmap(Ring(), Rect{6, 6, 2, 2}, kKeyGreen));
    EXPECT_FALSE(dc.DrawKeyedBitmap(Bitmap(QImage()), Rect{0, 0, 4, 4}, kKeyGreen));
    EXPECT_EQ(surface, before);
}

TEST(DrawTransparent, KeepsTheColouredBackgroundInTheCorners) {
    // Orange on the left half, purple on the right: each corner keeps its own colour.
    const QRgb orange = qRgb(250, 140, 20), purple = qRgb(120, 40, 160);
    QImage surface = Solid(120, 80, orange);
    for (int y = 0; y < 80; ++y)
        for (int x = 60; x < 120; ++x) surface.setPixel(x, y, purple);
    const auto printer = Bitmap::LoadResource(152);
    ASSERT_TRUE(printer.has_value());
    DeviceContext dc(surface);
    dc.SetStretchBltMode(StretchMode::ColorOnColor);
    // The picture covers columns 33 to 87, across the colour change at column 60, so its left
    // corners lie on orange and its right ones on purple.
    ASSERT_TRUE(dc.DrawTransparent(*printer, 33, 10, 55, 55, kKeyGreen));
    EXPECT_EQ(dc.GetStretchBltMode(), StretchMode::ColorOnColor);
    EXPECT_EQ(surface.pixel(33, 10), orange);
    EXPECT_EQ(surface.pixel(33, 64), orange);
    EXPECT_EQ(surface.pixel(87, 10), purple);
    EXPECT_EQ(surface.pixel(87, 64), purple);
    // The disc itself is drawn: its blue covers the area around the symbol.
    EXPECT_EQ(surface.pixel(40, 37), qRgb(99, 190, 231));
    EXPECT_EQ(surface.pixel(32, 37), orange);  // just outside: untouched
}

TEST(DrawTransparent, OverTheSurfaceEdgeOnlyChangesPixelsInside) {
    QImage surface = Solid(40, 40, qRgb(200, 200, 200));
    const auto mouse = Bitmap::LoadResource(144);
    ASSERT_TRUE(mouse.has_value());
    DeviceContext dc(surface);
    // With the top at -20, surface row 0 shows row 20 of the drawn picture, and only its first 20
    // columns fit. Pixel (39, 30) is therefore picture position (19, 50).
    ASSERT_TRUE(dc.DrawTransparent(*mouse, 20, -20, 55, 55, kKeyGreen));
    EXPECT_EQ(surface.pixel(20, 0), qRgb(200, 200, 200));  // key pixels left of the disc
    EXPECT_EQ(surface.pixel(19, 10), qRgb(200, 200, 200));
    EXPECT_NE(surface.pixel(39, 30), qRgb(200, 200, 200));  // the disc, reaching into view
    EXPECT_FALSE(dc.DrawTransparent(*mouse, 0, 0, 0, 10, kKeyGreen));
}

}  // namespace
}  // namespace zp::gdi
