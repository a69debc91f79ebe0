/*
 * Paints the view off screen and judges the pixels: the share of a colour inside a rectangle,
 * single pixels, or two crops compared for equality. A test changes the scene's document or
 * inputs, calls Render, and then reads the rectangles that the layout has left in the document, so
 * those hold good only after a Render at the same size. InkBox finds text by its dark pixels for
 * the tests of the message and the names. Two tests leave Render out: one draws a bitmap straight
 * onto its own surface, the other paints without a layout.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "tests/support/ExpectedKindsAndPictures.h"
#include "tests/view/PixelProbe.h"
#include "tests/view/RenderFixture.h"
#include "view/CNameEdit.h"
#include "view/ViewFonts.h"

namespace {

using namespace zp::view::testing;

// Googletest builds a new fixture object for each test, so changes to the document or inputs never
// carry over from one test to the next.
class RenderedState : public RenderTest {};

TEST_F(RenderedState, RMarkedScannerIsRedAndAnEmptySlotBlue) {
    doc().pcs[0].connected = 1;
    // The leading R makes ShowInSlot set state 2 and redMark 1; a key starting with B would give
    // state 1 and no mark.
    ShowInSlot(doc(), 0, 2, "RScanner");
    QImage image = Render();
    const Rect lowerLeft = doc().pcs[0].slots[2].slotRect;
    EXPECT_GT(Share(image, lowerLeft, kDiscRed), 0.3);
    EXPECT_LT(Share(image, lowerLeft, kDiscBlue), 0.02);

    // redMark is still 1 here as well, so state alone has to turn the disc blue.
    doc().pcs[0].slots[2].state = 0;  // key kept, slot empty: the plain blue disc
    image = Render();
    EXPECT_GT(Share(image, lowerLeft, kDiscBlue), 0.5);
    EXPECT_LT(Share(image, lowerLeft, kDiscRed), 0.01);
}

TEST_F(RenderedState, DisconnectedComputerIsGreyWhateverItsSlotsHold) {
    // Three blue pictures and a red one, so that either colour would show up if the slots were
    // painted without regard to the connection.
    for (int j = 0; j < 4; ++j) ShowInSlot(doc(), 1, j, j == 2 ? "RPrinter" : "BStorage");
    doc().pcs[0].connected = 1;
    const QImage image = Render();

    const CPCRecord& grey = doc().pcs[1];
    for (const CSlotRecord& slot : grey.slots) {
        EXPECT_GT(Share(image, slot.slotRect, kDiscGrey, 8), 0.5);
        EXPECT_LT(Share(image, slot.slotRect, kDiscBlue), 0.01);
        EXPECT_LT(Share(image, slot.slotRect, kDiscRed), 0.01);
    }
    EXPECT_GT(Share(image, grey.pictureRect, kMonitorGrey, 8), 0.2);
    EXPECT_LT(Share(image, grey.pictureRect, kFrameBlue), 0.01);

    // The row comes from the grey frame and is used for the blue one too, which relies on both
    // tiles spanning it. Halfway down, the left column meets the frame's side line away from its
    // corners.
    const int middle = (grey.frameRect.top + grey.frameRect.bottom) / 2;
    EXPECT_TRUE(Near(image.pixel(grey.frameRect.left, middle), kFrameGrey, 40));
    const CPCRecord& blue = doc().pcs[0];
    EXPECT_TRUE(Near(image.pixel(blue.frameRect.left, middle), kFrameBlue, 40));
    EXPECT_GT(Share(image, blue.pictureRect, kFrameBlue), 0.2);
}

// The square monitor picture is stretched to the wider picture rectangle, not fitted
// into it: the bezel reaches close to both side edges.
TEST_F(RenderedState, MonitorFillsTheWholeWidthOfItsRectangle) {
    doc().pcs[0].connected = 1;
    const QImage image = Render();
    const Rect& r = doc().pcs[0].pictureRect;
    // In a nearly square rectangle a fitted picture would look like a stretched one, so the test
    // needs at least 16 pixels more width than height.
    ASSERT_GT(r.right - r.left, r.bottom - r.top + 15);
    const int middle = (r.top + r.bottom) / 2;
    // The right edge is exclusive: the last column is right - 1, so right - 9 mirrors left + 8.
    for (int x : {r.left + 8, r.right - 9}) {
        EXPECT_TRUE(Near(image.pixel(x, middle), kFrameBlue, 40)) << "column " << x;
    }
}

// A key the picture list does not hold shows the same empty port as an empty slot.
TEST_F(RenderedState, UnknownKeyDrawsTheEmptyPort) {
    doc().pcs[0].connected = 1;
    // An empty key still gives state 1, so this slot counts as occupied and only the failed
    // picture lookup can make it look empty.
    ShowInSlot(doc(), 0, 1, "");
    ShowInSlot(doc(), 0, 3, "bprinter");  // keys compare case-sensitively
    ShowInHubBox(doc(), 1, "BNothing", 1);
    const QImage image = Render();

    const CPCRecord& pc = doc().pcs[0];
    for (int j : {1, 3}) {
        const Rect& r = pc.slots[j].slotRect;
        // Slots 1 and 3 are compared with their untouched neighbours 0 and 2. Both crops take
        // their size from slot j, because images of different sizes never compare equal.
        EXPECT_EQ(image.copy(r.left, r.top, r.right - r.left, r.bottom - r.top),
                  image.copy(pc.slots[j - 1].slotRect.left, pc.slots[j - 1].slotRect.top, r.right - r.left,
                             r.bottom - r.top))
            << "slot " << j;
    }
    const Rect& port = doc().hubBox.ports[1].portRect;
    const Rect& empty = doc().hubBox.ports[0].portRect;
    EXPECT_EQ(image.copy(port.left, port.top, port.right - port.left, port.bottom - port.top),
              image.copy(empty.left, empty.top, empty.right - empty.left, empty.bottom - empty.top));
}

// The hub box keeps showing an assigned printer only while it is the active default.
TEST_F(RenderedState, HubBoxShowsTheDefaultPrinterOnlyWhileActive) {
    ShowInHubBox(doc(), 0, "BPrinter", 1);  // reference: the blue printer (152)
    const QImage reference = Render();
    // Copied by value and used for every later crop, which works because all the renders here have
    // the same client size.
    const Rect r = doc().hubBox.ports[0].portRect;
    const Rect emptyPort = doc().hubBox.ports[3].portRect;
    const QImage printer = reference.copy(r.left, r.top, r.right - r.left, r.bottom - r.top);
    const QImage disc = reference.copy(emptyPort.left, emptyPort.top, r.right - r.left, r.bottom - r.top);
    ASSERT_NE(printer, disc);

    // State 1, an unassigned device, shows its picture whatever the two flags say. States 0 and 2
    // show it only for BPrinter with both flags set; RPrinter and state 3 give the empty disc even
    // then.
    const struct {
        int state;
        const char* key;
        int defaultPrinter, active;
        bool showsPrinter;
    } cases[] = {
        {2, "BPrinter", 1, 1, true},  {0, "BPrinter", 1, 1, true},  {2, "BPrinter", 0, 1, false},
        {2, "BPrinter", 1, 0, false}, {2, "RPrinter", 1, 1, false}, {3, "BPrinter", 1, 1, false},
        {1, "BPrinter", 0, 0, true},
    };
    for (const auto& c : cases) {
        // One scene serves all the cases, so each round sets every field that varies; ShowInHubBox
        // leaves defaultPrinter alone.
        ShowInHubBox(doc(), 0, c.key, c.state);
        doc().hubBox.ports[0].defaultPrinter = c.defaultPrinter;
        scene.inputs.defaultPrinterPortActive = c.active;
        const QImage image = Render();
        EXPECT_EQ(image.copy(r.left, r.top, r.right - r.left, r.bottom - r.top), c.showsPrinter ? printer : disc)
            << "state " << c.state << " " << c.key << " default " << c.defaultPrinter << " active " << c.active;
    }
}

// Every device picture's green square comes out white on the view, at both sizes.
TEST_F(RenderedState, GreenCornersComeOutWhite) {
    std::vector<std::string> keys;
    for (const auto& picture : zp::expected::kPictures)
        if (picture.look == zp::expected::Look::Disc && !picture.key.empty()) keys.emplace_back(picture.key);
    for (const auto& [width, height] : {std::pair{800, 500}, std::pair{1920, 1080}}) {
        for (const std::string& key : keys) {
            ShowInHubBox(doc(), 2, key, 1);
            const QImage image = Render(width, height);
            // Read again after each Render, since the port moves and grows with the client size.
            const Rect& r = doc().hubBox.ports[2].portRect;
            for (QPoint corner : {QPoint(r.left, r.top), QPoint(r.right - 1, r.top), QPoint(r.left, r.bottom - 1),
                                  QPoint(r.right - 1, r.bottom - 1)}) {
                EXPECT_EQ(image.pixel(corner), qRgb(255, 255, 255)) << key << " at " << width;
            }
            // The corners alone would miss green left elsewhere in the square, so the whole port
            // must have none.
            EXPECT_EQ(Share(image, r, kKeyGreen, 60), 0.0) << key << " at " << width;
        }
    }
}

TEST_F(RenderedState, DrawTransparentKeepsTheBackgroundInTheCorners) {
    QImage surface(120, 120, QImage::Format_RGB32);
    // A colour that is neither white nor the key green, so a corner painted in either would be
    // noticed.
    surface.fill(QColor(200, 120, 40));
    const std::optional<zp::gdi::Bitmap> printer = zp::gdi::Bitmap::LoadResource(152);
    ASSERT_TRUE(printer.has_value());
    zp::gdi::DeviceContext dc(surface);
    ASSERT_TRUE(view.DrawTransparent(dc, *printer, 10, 20, 55, 55, zp::gdi::kKeyGreen));
    EXPECT_EQ(surface.pixel(10, 20), qRgb(200, 120, 40));
    // The last pixel of the 55 by 55 target: 10 + 55 - 1 = 64 and 20 + 55 - 1 = 74.
    EXPECT_EQ(surface.pixel(64, 74), qRgb(200, 120, 40));
    EXPECT_GT(Share(surface, Rect{10, 20, 65, 75}, kDiscBlue), 0.3);
    EXPECT_EQ(surface.pixel(9, 19), qRgb(200, 120, 40));
}

// Dark pixels (text) in a band of rows, as a bounding box.
Rect InkBox(const QImage& image, const Rect& band) {
    // Starts inside out, so the first dark pixel sets all four sides. A band without ink returns
    // left >= right, which callers use as the sign of no text. Right and bottom are exclusive,
    // hence the + 1 below.
    Rect box{band.right, band.bottom, band.left, band.top};
    for (int y = band.top; y < band.bottom; ++y) {
        for (int x = band.left; x < band.right; ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
    }
    return box;
}

// The message sits 10 pixels below the top, centred; the names go, and so does an
// open name edit box. Its font is the smaller one on an 800-wide screen.
TEST_F(RenderedState, NotConnectedMessageReplacesTheNames) {
    scene.inputs.notConnected = 1;
    const std::string message = "The \"USB Zellport\" is not connected to your system";
    int inkWidths[2] = {};
    int* inkWidth = inkWidths;
    for (int screenWidth : {800, 1024}) {
        // Only gives the device context something to measure on; the text is never drawn here.
        QImage scratch(4, 4, QImage::Format_RGB32);
        zp::gdi::DeviceContext measure(scratch);
        measure.SelectFont(zp::view::ViewFont(screenWidth));
        const zp::gdi::Size extent = measure.GetTextExtent(message);

        // Opened anew in each round, because the paint is expected to close it.
        view.renameEdit = std::make_unique<CNameEdit>(&view);
        const QImage image = Render(800, 500, screenWidth);
        EXPECT_EQ(view.renameEdit, nullptr);

        const Rect ink = InkBox(image, Rect{0, 0, 800, 45});
        EXPECT_GE(ink.top, 10) << screenWidth;
        EXPECT_LE(ink.bottom, 10 + extent.cy) << screenWidth;
        EXPECT_NEAR((ink.left + ink.right) / 2.0, 400, 2) << screenWidth;
        EXPECT_LE(ink.right - ink.left, extent.cx) << screenWidth;
        // Ink may be up to 8 pixels narrower than the measured extent, as glyphs have blank
        // margins and InkBox skips pale edge pixels.
        EXPECT_GE(ink.right - ink.left, extent.cx - 8) << screenWidth;
        *inkWidth++ = ink.right - ink.left;

        const Rect label = InkBox(image, Rect{0, 45, 800, 66});  // where the names would be
        EXPECT_GE(label.left, label.right) << "no names while not connected";
    }
    // Index 0 is the 800 screen and 1 the 1024 one, in loop order. 15 / 12 is 1.25, so a factor of
    // 1.15 leaves room for rounded glyph widths: 200 pixels would have to grow beyond 230.
    EXPECT_LT(inkWidths[0] * 1.15, inkWidths[1]) << "12 against 15 pixels";
}

// A name wider than its 104-pixel label is cut at the label's edges, on one line.
TEST_F(RenderedState, LongNamesAreClippedToTheLabel) {
    doc().pcs[0].name = "WWWWWWWWWWW";
    doc().pcs[1].name = "PC 2";
    const QImage image = Render(800, 500, 1024);
    const Rect frame = doc().pcs[0].frameRect;
    const int centre = frame.left + (frame.right - frame.left) / 2;
    const Rect ink = InkBox(image, Rect{0, 0, 220, frame.top});
    // Half of the 104-pixel label lies on each side of the frame's centre. Ink has to reach both
    // edges exactly, which shows that the name was cut and not shrunk.
    EXPECT_EQ(ink.left, centre - 52);
    EXPECT_EQ(ink.right, centre + 52);
    // The label is the 20 rows from 30 to 10 above the frame; a wrapped second line would leave
    // them.
    EXPECT_GE(ink.top, frame.top - 30);
    EXPECT_LE(ink.bottom, frame.top - 10);
    const Rect second = InkBox(image, Rect{220, 0, 800, frame.top});
    EXPECT_LT(second.left, second.right) << "the short name is drawn too";
}

// A hub box that was never laid out still gets a frame: right and bottom from the
// client area, the bottom at 0.93 of the height.
TEST(HubBoxFallback, UnlaidOutBoxTakesItsRightAndBottomFromTheClient) {
    Scene scene;
    CUSBView view(nullptr, &scene.document);
    view.setInputs(scene.inputs);
    view.resize(800, 500);
    // Paints without the CalcLayout call that Render makes first, so the paint itself has to fill
    // in the box.
    view.RedrawNow();
    // The bottom is 500 * 0.93 = 465, and the paint stores the rectangle in the document, where it
    // is read here.
    EXPECT_EQ(scene.document.hubBox.boxRect, (Rect{0, 0, 552, 465}));
}

}  // namespace
