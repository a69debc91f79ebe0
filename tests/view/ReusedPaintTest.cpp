// The paint that takes the outlines and pictures from what it drew before gives exactly
// the pixels of a paint that draws everything afresh, and never shows what is stale.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "tests/view/RenderFixture.h"

namespace zp::view::testing {
namespace {

constexpr double kScales[] = {1.0, 1.25, 1.5, 2.0};

// The first pixel where a and b differ byte for byte, as "x,y"; empty when none does.
std::string FirstDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format()) return "the sizes or formats";
    const auto rowBytes = std::size_t(a.width()) * 4;
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), rowBytes) == 0) continue;
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (pa[x] != pb[x]) return std::to_string(x) + "," + std::to_string(y);
    }
    return "";
}

class ReusedPaint : public RenderTest {
protected:
    // The view moved to the offscreen screen of that device pixel ratio (ViewTestMain).
    void UseScale(double scale) {
        for (QScreen* screen : QGuiApplication::screens())
            if (screen->devicePixelRatio() == scale) {
                view.setScreen(screen);
                ASSERT_EQ(view.devicePixelRatioF(), scale);
                return;
            }
        FAIL() << "no screen of device pixel ratio " << scale;
    }
    // The picture the view paints now, drawn once afresh and once from its caches.
    void ExpectSameAsFresh(int width, int height, int screenWidth, const std::string& what) {
        view.reusePictures = false;
        const QImage fresh = Render(width, height, screenWidth).copy();
        view.reusePictures = true;
        const QImage reused = Render(width, height, screenWidth).copy();
        ASSERT_EQ(fresh.size(), reused.size()) << what;
        EXPECT_EQ(FirstDifference(fresh, reused), "")
            << what << " at " << width << "x" << height << " ratio " << reused.devicePixelRatio()
            << " differs from a fresh paint";
    }
};

TEST_F(ReusedPaint, GivesTheFreshPixelsAtEverySizeAndState) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> prepare;
    };
    const Case cases[] = {
        {"busy switch", [](Scene& s) { BusySwitch(s); }},
        {"no switch", [](Scene& s) { NoSwitch(s); }},
        {"cascade hub tile", [](Scene& s) {
             BusySwitch(s);
             s.document.pcs[3].isHub = 1;
             s.document.pcs[3].connected = 1;
         }},
    };
    const int sizes[][3] = {{800, 500, 1024}, {564, 380, 800}, {1024, 768, 1280}, {1920, 1080, 1920},
                            {333, 211, 640}, {1279, 853, 1024}};
    for (const double scale : kScales) {
        UseScale(scale);
        for (const Case& c : cases) {
            c.prepare(scene);
            for (const auto& size : sizes) ExpectSameAsFresh(size[0], size[1], size[2], c.name);
        }
    }
}

// Each change that the outline layer or a cached picture depends on, made after a paint
// from the caches: the next paint must show it.
TEST_F(ReusedPaint, ShowsEveryChangeAfterAReusedPaint) {
    struct Change {
        const char* name;
        std::function<void(Scene&)> apply;
    };
    const Change changes[] = {
        {"a name", [](Scene& s) { s.document.pcs[1].name = "Other"; }},
        {"a computer disconnected", [](Scene& s) { s.document.pcs[2].connected = 0; }},
        {"a computer connected", [](Scene& s) { s.document.pcs[3].connected = 1; }},
        {"the switch lost", [](Scene& s) { s.inputs.notConnected = 1; }},
        {"a slot's picture", [](Scene& s) { s.document.pcs[0].slots[1].pictureKey = "RKeyboard"; }},
        {"a port emptied", [](Scene& s) { s.document.hubBox.ports[1].state = 0; }},
        {"the default printer gone", [](Scene& s) { s.inputs.defaultPrinterPortActive = 0; }},
        {"the font", [](Scene& s) { s.inputs.screenWidth = 800; }},
    };
    for (const Change& change : changes) {
        BusySwitch(scene);
        for (int i = 0; i < 4; ++i) scene.document.pcs[i].connected = i < 3 ? 1 : 0;
        scene.inputs = ViewInputs{};
        scene.inputs.pictureList = &scene.pictures;
        scene.inputs.defaultPrinterPortActive = 1;
        view.reusePictures = true;
        Render(800, 500, scene.inputs.screenWidth);
        change.apply(scene);
        ExpectSameAsFresh(800, 500, scene.inputs.screenWidth, change.name);
    }
}

// The device pixels of an image of that ratio that logical reaches, even in part.
QRect Reached(const QRect& logical, double scale, const QImage& image) {
    if (logical.isEmpty()) return QRect();
    return QRect(QPoint(int(std::floor(logical.left() * scale)), int(std::floor(logical.top() * scale))),
                 QPoint(int(std::ceil((logical.right() + 1) * scale)) - 1, int(std::ceil((logical.bottom() + 1) * scale)) - 1))
        .intersected(image.rect());
}

void CopyPixels(QImage& to, const QImage& from, const QRect& device) {
    for (int row = device.top(); row <= device.bottom() && !device.isEmpty(); ++row)
        std::memcpy(to.scanLine(row) + device.left() * 4, from.constScanLine(row) + device.left() * 4,
                    std::size_t(device.width()) * 4);
}

// A repaint of part of the client, drawn straight into the surface, gives every device
// pixel that the invalidated rectangles reach (rounded outward at a fractional ratio) the
// byte of a full paint and leaves every other pixel as it was: random rectangles, one or
// two per repaint, seeded, at each ratio, in each state the paint shows, from the caches
// and afresh.
TEST_F(ReusedPaint, APartialRepaintGivesTheFullPaintsPixelsWhereItReachesAndNothingElse) {
    struct State {
        const char* name;
        std::function<void(Scene&, CUSBView&)> prepare;
        bool drag = false;  // a drag frame lies over the surface when the repaint comes
    };
    const State states[] = {
        // R marks on the scanner, default-printer marks in the hub box and computer 1.
        {"busy switch", [](Scene& s, CUSBView&) { BusySwitch(s); }},
        // Resting on the default printer: its two-line tip box is part of every paint.
        {"tip over the default printer", [](Scene& s, CUSBView& v) {
             BusySwitch(s);
             v.tipText = " Norvik LaserStar 4 ";
             v.tipDefaultPrinter = 1;
             v.tipArmed = 1;
             v.tipShown = 1;
             v.tipRect = Rect{230, 440, 360, 478};
         }},
        {"no switch", [](Scene& s, CUSBView&) { NoSwitch(s); }},
        // The keyboard picked up from computer 1's slot, its picture following the pointer.
        {"drag in progress", [](Scene& s, CUSBView& v) {
             BusySwitch(s);
             v.dragSlot = &s.document.pcs[0].slots[1];
             v.dragging = 1;
             v.dragSourcePC = 0;
             v.dragSourceRect = v.dragSlot->slotRect;
             v.dragPictureId = FindPicture(s.pictures, v.dragSlot->pictureKey.view());
             v.grabOffset = QPoint(5, 5);
         }, true},
        {"cascade hub tile", [](Scene& s, CUSBView&) {
             BusySwitch(s);
             s.document.pcs[3].isHub = 1;
             s.document.pcs[3].connected = 1;
         }},
    };
    const int sizes[][2] = {{800, 500}, {333, 211}};
    const QRgb kStale = qRgb(1, 2, 3);  // a colour no paint gives
    std::mt19937 random(20270104);
    const auto randomRect = [&](int width, int height) {
        const int x = int(random() % unsigned(width + 40)) - 20;
        const int y = int(random() % unsigned(height + 40)) - 20;
        return QRect(x, y, 1 + int(random() % 120u), 1 + int(random() % 120u));
    };

    for (const double scale : kScales) {
        UseScale(scale);
        for (const State& state : states) {
            for (const auto& size : sizes) {
                for (const bool reuse : {true, false}) {
                    if (!reuse && size[0] != 800) continue;  // afresh once a ratio and state is enough
                    scene.inputs = ViewInputs{};
                    scene.inputs.pictureList = &scene.pictures;
                    view.dragSlot = nullptr;
                    view.dragging = 0;
                    view.tipArmed = view.tipShown = view.tipDefaultPrinter = 0;
                    state.prepare(scene, view);
                    view.reusePictures = reuse;
                    const QImage full = Render(size[0], size[1], 1024).copy();
                    const std::string what = std::string(state.name) + (reuse ? "" : ", afresh") + " at " +
                                             std::to_string(size[0]) + "x" + std::to_string(size[1]) +
                                             " ratio " + std::to_string(scale);
                    ASSERT_EQ(full.devicePixelRatio(), scale) << what;
                    if (state.drag) {
                        view.dragBitmap = full.copy();
                        view.lastDragPoint = QPoint(0, 0);
                        view.dragDrawn = Rect{};
                    }
                    for (int i = 0; i < 30; ++i) {
                        const QRect rects[] = {randomRect(size[0], size[1]), randomRect(size[0], size[1])};
                        const int count = 1 + int(random() % 2u);
                        if (state.drag)
                            view.DrawDragFeedback(rects[0].center());  // the frame over the first rectangle
                        else
                            view.surface().fill(kStale);
                        QImage expected = view.surface().copy();
                        std::string told;
                        for (int k = 0; k < count; ++k) {
                            CopyPixels(expected, full, Reached(rects[k].intersected(QRect(0, 0, size[0], size[1])), scale, full));
                            view.InvalidateRect(Rect{rects[k].left(), rects[k].top(), rects[k].right() + 1, rects[k].bottom() + 1});
                            told += " " + std::to_string(rects[k].x()) + "," + std::to_string(rects[k].y()) + " " +
                                    std::to_string(rects[k].width()) + "x" + std::to_string(rects[k].height());
                        }
                        view.PaintInvalidated();
                        ASSERT_EQ(FirstDifference(view.surface(), expected), "") << what << ", rectangles" << told;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace zp::view::testing
