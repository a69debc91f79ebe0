#include <gtest/gtest.h>

#include <QFontInfo>

#include "ImageHelpers.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FontMapping.h"

namespace zp::gdi {
namespace {

using testing::InkBounds;
using testing::kWhite;
using testing::Solid;


// QFontInfo tells the font that was really matched, not the one requested, so this shows whether
// Arial is being replaced by the family the metrics below rely on.
bool HaveLiberationSans() {
    return QFontInfo(ToQFont(Font::Bold("Arial", 12))).family() == QStringLiteral("Liberation Sans");
}

TEST(Fonts, ArialBoldResolvesToLiberationSansBoldWithTheCellHeightAsked) {
    if (!HaveLiberationSans()) GTEST_SKIP() << "fonts-liberation2 is not installed";
    for (int height : {11, 12, 14, 15}) {
        const QFont font = ToQFont(Font::Bold("Arial", height));
        EXPECT_TRUE(QFontInfo(font).bold()) << height;
        // The surface is there only because measuring needs a context; nothing is drawn on it, so
        // its size doesn't matter.
        QImage surface = Solid(10, 10, kWhite);
        DeviceContext dc(surface);
        dc.SelectFont(Font::Bold("Arial", height));
        // The em is rounded to whole pixels, so the cell may come out one pixel off.
        EXPECT_NEAR(dc.GetTextExtent("PC 1").cy, height, 1) << height;
    }
    // A negative height asks for the em itself.
    EXPECT_EQ(ToQFont(Font::Bold("Arial", -13)).pixelSize(), 13);
}

// The tip font asks for one pixel less than the view font: 14 must not come out as 15.
TEST(Fonts, EachCellHeightTheViewAsksForIsMetExactlyAndNarrowsTheText) {
    if (!HaveLiberationSans()) GTEST_SKIP() << "fonts-liberation2 is not installed";
    int previousWidth = 0;
    // The heights must stay in rising order, since each width is compared with the one before.
    for (int height : {11, 12, 14, 15}) {
        QImage surface = Solid(10, 10, kWhite);
        DeviceContext dc(surface);
        dc.SelectFont(Font::Bold("Arial", height));
        const Size extent = dc.GetTextExtent(" Default USB Printer ");
        EXPECT_EQ(extent.cy, height);
        EXPECT_GT(extent.cx, previousWidth) << height;
        previousWidth = extent.cx;
    }
}

// The face is measured only when text needs it; every change of font is still the one
// text is measured and drawn with, back and forth on one device context.
TEST(Fonts, EachSelectedFontIsTheOneTextGetsEvenAfterTextWasMeasured) {
    QImage surface = Solid(200, 60, kWhite);
    DeviceContext dc(surface);
    const Size plain = dc.GetTextExtent("Wide text");
    dc.SelectFont(Font::Bold("Arial", 30));
    const Size large = dc.GetTextExtent("Wide text");
    EXPECT_GT(large.cy, plain.cy + 10);
    EXPECT_GT(large.cx, plain.cx);
    const Font old = dc.SelectFont(Font{});
    EXPECT_EQ(dc.GetTextExtent("Wide text").cx, plain.cx);
    dc.SelectFont(old);
    EXPECT_EQ(dc.DrawText("Wide text", Rect{0, 0, 200, 60}, text::kSingleLine), large.cy);
    EXPECT_GT(InkBounds(surface, kWhite).height(), plain.cy) << "drawn in the large font";
}

TEST(DrawText, CentresAtTheTopOfTheRectangleOnTheBackgroundColour) {
    QImage surface = Solid(200, 60, kWhite);
    DeviceContext dc(surface);
    dc.SelectFont(Font::Bold("Arial", 15));
    dc.SetBkColor(Rgb(255, 255, 170));
    const Size extent = dc.GetTextExtent("PC 2");
    const Rect label{40, 10, 144, 30};
    EXPECT_EQ(dc.DrawText("PC 2", label, text::kCentre), extent.cy);

    // The opaque background fills exactly the text's cell, centred at the top.
    const QRect cell = InkBounds(surface, kWhite);
    // The label is 104 pixels wide. A text of 40 would start at 40 + 32 = 72, and with an odd
    // remainder the integer division leaves the spare pixel on the right.
    EXPECT_EQ(cell, QRect(40 + (104 - extent.cx) / 2, 10, extent.cx, extent.cy));
    EXPECT_EQ(surface.pixel(cell.left(), cell.top()), qRgb(255, 255, 170));
    // And the glyphs are black inside it.
    int black = 0;
    // Counts fully black pixels only, so glyph edges blended with the background don't add to the
    // sum.
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) black += surface.pixel(x, y) == qRgb(0, 0, 0);
    EXPECT_GT(black, 10);
    EXPECT_EQ(dc.Touched(), (Rect{cell.left(), 10, cell.left() + extent.cx, 10 + extent.cy}));
}

TEST(DrawText, ALongNameIsCutAtTheRectangleAndNeverWraps) {
    QImage surface = Solid(300, 80, kWhite);
    DeviceContext dc(surface);
    dc.SelectFont(Font::Bold("Arial", 12));
    // An opaque background would fill the cell up to both edges of the label, and the checks on
    // the ink would say nothing about the letters.
    dc.SetBkMode(BackgroundMode::Transparent);
    const Rect label{100, 20, 204, 40};
    const std::string name = "A computer name far wider than the label";
    ASSERT_GT(dc.GetTextExtent(name).cx, label.width());
    dc.DrawText(name, label, text::kCentre);
    const QRect ink = InkBounds(surface, kWhite);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), label.left);
    // QRect::right() is the last column inside, while the label's right is the first one outside,
    // hence strictly less.
    EXPECT_LT(ink.right(), label.right);
    EXPECT_LT(ink.bottom(), label.top + dc.GetTextExtent(name).cy);  // one line only
    // Both ends are cut, so ink reaches (nearly) both edges.
    EXPECT_LE(ink.left(), label.left + 1);
    // The slack of a pixel allows for a gap between letters falling on the edge.
    EXPECT_GE(ink.right(), label.right - 2);
}

TEST(DrawText, LineBreaksStartNewLinesUnlessSingleLine) {
    // A grey background shows the text cells.
    QImage surface = Solid(200, 80, kWhite);
    DeviceContext dc(surface);
    dc.SetBkColor(Rgb(128, 128, 128));
    dc.SelectFont(Font::Bold("Arial", 14));
    const int line = dc.GetTextExtent("X").cy;
    // The answer is the height of all lines together, so a caller can learn how much room the text
    // took.
    EXPECT_EQ(dc.DrawText("Default\nPrinter", Rect{0, 0, 200, 80}, text::kCentre), 2 * line);
    EXPECT_EQ(InkBounds(surface, kWhite).height(), 2 * line);

    QImage single = Solid(200, 80, kWhite);
    DeviceContext dc2(single);
    dc2.SetBkColor(Rgb(128, 128, 128));
    dc2.SelectFont(Font::Bold("Arial", 14));
    // With kSingleLine the break no longer starts a line, and both the answer and the painted cell
    // are one line high.
    EXPECT_EQ(dc2.DrawText("Default\nPrinter", Rect{0, 0, 200, 80}, text::kCentre | text::kSingleLine), line);
    EXPECT_EQ(InkBounds(single, kWhite).height(), line);
}

TEST(DrawText, EmptyTextOrRectangleDrawsNothing) {
    QImage surface = Solid(50, 50, kWhite);
    const QImage before = surface;
    DeviceContext dc(surface);
    dc.DrawText("", Rect{0, 0, 50, 50}, text::kCentre);
    // Left and right are both 10, so the rectangle has height but no width.
    dc.DrawText("PC 1", Rect{10, 10, 10, 30}, text::kCentre);
    EXPECT_EQ(surface, before);
    // The default background is white like the surface, so a wrongly filled cell would not show in
    // the pixels; the touched area would reveal it.
    EXPECT_TRUE(dc.Touched().empty());
}

}  // namespace
}  // namespace zp::gdi
