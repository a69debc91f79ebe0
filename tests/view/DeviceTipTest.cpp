#include <gtest/gtest.h>

#include <string>

#include "model/CUSBDoc.h"
#include "platform/gdi/DeviceContext.h"
#include "tests/view/PixelProbe.h"
#include "tests/view/ViewScenes.h"
#include "view/CUSBView.h"
#include "view/ViewFonts.h"

namespace {

using zp::view::testing::Scene;

constexpr const char* kFirstLine = " Default USB Printer ";

class DeviceTip : public ::testing::Test {
protected:
    void SetUp() override {
        scene.inputs.screenWidth = 1024;  // the 14-pixel tip font
        scene.inputs.defaultPrinterPortActive = 1;
        view.setInputs(scene.inputs);
        view.resize(800, 500);
        view.CalcLayout();
        (void)view.grab();  // delivers the pending resize and the first paint
    }
    // Text extent in the tip font, as the box measures it.
    zp::gdi::Size Measure(const std::string& text) {
        QImage scratch(10, 10, QImage::Format_RGB32);
        zp::gdi::DeviceContext dc(scratch);
        dc.SelectFont(zp::view::TipFont(1024));
        return dc.GetTextExtent(text);
    }
    void Show(const CSlotRecord* slot, const CPortRecord* port) {
        view.DrawNow([&](zp::gdi::DeviceContext& dc) { view.ShowDeviceTip(dc, slot, port, false); });
    }
    const CPortRecord& Port0() { return scene.document.hubBox.ports[0]; }

    Scene scene;
    CUSBView view{nullptr, &scene.document};
};

// Port 264 - 319 with its bottom at 436: centred on 291, one 14-pixel font height below.
TEST_F(DeviceTip, OneLineBoxSitsCentredUnderThePort) {
    view.tipText = kFirstLine;
    Show(nullptr, &Port0());

    const zp::gdi::Size extent = Measure(kFirstLine);
    const int half = (extent.cx + 10) / 2;
    EXPECT_EQ(view.tipRect, (Rect{291 - half, 450, 291 + half, 450 + extent.cy + 3}));
    EXPECT_EQ(view.tipShown, 1);
    const QImage& image = view.surface();
    EXPECT_EQ(image.pixel(view.tipRect.left, view.tipRect.top), qRgb(0, 0, 0));  // border
    EXPECT_EQ(image.pixel(view.tipRect.left + 1, view.tipRect.top + 1), qRgb(255, 255, 170));
    EXPECT_EQ(image.pixel(view.tipRect.right, view.tipRect.top + 1), qRgb(255, 255, 255));
}

TEST_F(DeviceTip, TwoLineBoxTakesTheWiderLineAndClearsTheArmedFlag) {
    const std::string narrow = "P1";
    const std::string wide = "Office Colour Laser Printer Model 2400 Duplex";
    const int w1 = Measure(kFirstLine).cx + 10;
    const struct {
        std::string name;
        int width;  // a wide name gets no margin of its own
    } cases[] = {{narrow, 2 * (w1 / 2)}, {wide, 2 * (Measure(wide).cx / 2)}};
    for (const auto& c : cases) {
        view.tipText = c.name;
        view.tipDefaultPrinter = 1;
        view.tipArmed = 1;
        Show(nullptr, &Port0());

        EXPECT_EQ(view.tipRect.top, 450) << c.name;
        EXPECT_EQ(view.tipRect.bottom, 436 + 2 * 14 + Measure(c.name).cy) << c.name;
        EXPECT_EQ(view.tipRect.right - view.tipRect.left, c.width) << c.name;
        EXPECT_EQ((view.tipRect.left + view.tipRect.right) / 2, 291) << c.name;
        EXPECT_EQ(view.tipText, c.name);
        EXPECT_EQ(view.tipDefaultPrinter, 1);
        EXPECT_EQ(view.tipShown, 1);
        EXPECT_EQ(view.tipArmed, 0);
    }
}

// Near the left edge the box starts 10 pixels in; near the right it ends 5 before the
// client edge; a box that would start exactly at 0 moves too. The width never changes.
TEST_F(DeviceTip, StaysInsideTheViewKeepingItsWidth) {
    const std::string text = "A rather long device name for a tip";
    const int oneLine = 2 * ((Measure(text).cx + 10) / 2);
    const int twoLines = 2 * (Measure(text).cx / 2);  // wider than the first line: no margin
    const int width = oneLine;
    CSlotRecord atZero;
    atZero.slotRect = Rect{0, 100, width, 150};  // centre width / 2: the box would start at 0

    const struct {
        const char* what;
        const CSlotRecord* slot;
        int left;
    } cases[] = {
        {"left edge", &scene.document.pcs[0].slots[0], 10},
        {"at zero", &atZero, 10},
        {"right edge", &scene.document.pcs[3].slots[3], 800 - 5 - width},
    };
    for (const auto& c : cases) {
        for (int lines : {1, 2}) {
            if (c.slot == &atZero && lines == 2) continue;  // only the one-line box starts at 0 there
            view.tipText = text;
            view.tipDefaultPrinter = lines == 2 ? 1 : 0;
            Show(c.slot, nullptr);
            const int expectedWidth = lines == 1 ? oneLine : twoLines;
            const int expectedLeft = c.left == 10 ? 10 : 800 - 5 - expectedWidth;
            EXPECT_EQ(view.tipRect.left, expectedLeft) << c.what << " " << lines;
            EXPECT_EQ(view.tipRect.right - view.tipRect.left, expectedWidth) << c.what << " " << lines;
            view.HideDeviceTip();
        }
    }
}

// A box whose right edge lands exactly on the client's right edge fits and stays; one
// pixel further and it moves in.
TEST_F(DeviceTip, ABoxEndingExactlyAtTheRightEdgeStays) {
    const std::string text = "Exactly to the edge";
    const int half = (Measure(text).cx + 10) / 2;
    for (int past : {0, 1}) {
        const int centre = 800 - half + past;
        CSlotRecord slot;
        slot.slotRect = Rect{centre - 20, 100, centre + 20, 150};
        view.tipText = text;
        view.tipDefaultPrinter = 0;
        Show(&slot, nullptr);
        EXPECT_EQ(view.tipRect.right, past == 0 ? 800 : 795) << past;
        EXPECT_EQ(view.tipRect.right - view.tipRect.left, 2 * half) << past;
        view.HideDeviceTip();
    }
}

// Asked for a new box under nothing, it keeps what it had rather than reading a record
// that is not there.
TEST_F(DeviceTip, WithoutSlotOrPortChangesNothing) {
    view.tipText = kFirstLine;
    view.tipArmed = 1;
    const QImage before = view.surface().copy();
    Show(nullptr, nullptr);
    EXPECT_EQ(view.tipRect, Rect{});
    EXPECT_EQ(view.tipShown, 0);
    EXPECT_EQ(view.tipArmed, 1);
    EXPECT_EQ(view.surface(), before);
}

TEST_F(DeviceTip, HideInvalidatesAndResetsEveryField) {
    view.tipText = kFirstLine;
    view.tipArmed = 1;
    Show(nullptr, &Port0());
    const Rect shown = view.tipRect;
    view.HideDeviceTip();
    EXPECT_EQ(view.tipRect, Rect{});
    EXPECT_TRUE(view.tipText.empty());
    EXPECT_EQ(view.tipArmed, 0);
    EXPECT_EQ(view.tipShown, 0);
    EXPECT_EQ(view.tipDefaultPrinter, 0);

    // The next paint covers the old box.
    (void)view.grab();  // runs the paint
    EXPECT_EQ(view.surface().pixel(shown.left + 1, shown.top + 1), qRgb(255, 255, 255));
}

// The paint redraws an armed box while the default printer is active, removes it once
// the printer is gone, and after a two-line box (which disarms itself) simply paints
// over it.
TEST_F(DeviceTip, PaintRedrawsRemovesOrCoversTheBox) {
    view.tipText = kFirstLine;
    view.tipArmed = 1;
    Show(nullptr, &Port0());
    const Rect box = view.tipRect;
    const QPoint inside(box.left + 1, box.top + 1);

    view.RedrawNow();
    EXPECT_EQ(view.surface().pixel(inside), qRgb(255, 255, 170)) << "redrawn while armed";

    scene.inputs.defaultPrinterPortActive = 0;
    view.setInputs(scene.inputs);
    view.RedrawNow();
    EXPECT_EQ(view.tipShown, 0) << "removed when the printer is no longer active";
    EXPECT_EQ(view.tipRect, Rect{});

    scene.inputs.defaultPrinterPortActive = 1;
    view.setInputs(scene.inputs);
    view.tipText = "P1";
    view.tipDefaultPrinter = 1;
    view.tipArmed = 1;
    Show(nullptr, &Port0());
    const Rect twoLines = view.tipRect;
    ASSERT_EQ(view.surface().pixel(twoLines.left + 1, twoLines.top + 1), qRgb(255, 255, 170));
    view.RedrawNow();
    EXPECT_EQ(view.surface().pixel(twoLines.left + 1, twoLines.top + 1), qRgb(255, 255, 255));
    EXPECT_EQ(view.tipShown, 1);
}

}  // namespace
