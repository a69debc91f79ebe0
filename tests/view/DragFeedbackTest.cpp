// One frame of drag feedback: the saved client area back, the picture at the pointer
// less the grab offset, and the label box under it.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/DeviceContext.h"
#include "tests/view/RenderFixture.h"
#include "view/ViewFonts.h"

namespace {

using zp::view::testing::RenderTest;

class DragFeedback : public RenderTest {
protected:
    // Picks up hub-box port 1 at 10 x 10 inside its square.
    CPortRecord& PickUp(const char* key, const char* name) {
        zp::view::testing::ShowInHubBox(doc(), 1, key, 1, name);
        Render(800, 500, 1024);
        CPortRecord& port = doc().hubBox.ports[1];
        view.dragBitmap = view.surface().copy();
        view.dragPort = &port;
        view.dragSourceRect = port.portRect;
        view.dragPictureId = FindPicture(scene.pictures, port.pictureKey.view());
        view.grabOffset = QPoint(10, 10);
        view.lastDragPoint = QPoint(0, 0);
        return port;
    }
    // The label box for a picture of side w at p, as the label font measures text.
    static Rect LabelBox(const std::string& text, QPoint p, int w) {
        QImage scratch(4, 4, QImage::Format_RGB32);
        zp::gdi::DeviceContext dc(scratch);
        dc.SelectFont(zp::view::TipFont(1024));
        const zp::gdi::Size extent = dc.GetTextExtent(text);
        const int o = (extent.cx - w) / 2;
        return Rect{p.x() - o - 5, p.y() + w + 2, p.x() + w + o + 2, p.y() + w + 2 + extent.cy};
    }
    QRgb At(int x, int y) { return view.surface().pixel(x, y); }
};

TEST_F(DragFeedback, LabelUnderThePictureAndTheSavedAreaBackAtTheNextMove) {
    const CPortRecord& port = PickUp("BGeneric", "");
    const int w = port.portRect.right - port.portRect.left;
    const QPoint first(300, 100);
    view.DrawDragFeedback(first);
    EXPECT_EQ(view.lastDragPoint, first);
    const Rect label = LabelBox("USB Generic Device", first - QPoint(10, 10), w);
    const QRgb yellow = QColor(255, 255, 170).rgb();
    EXPECT_EQ(At(label.left + 1, label.top + 1), yellow);
    EXPECT_EQ(At(label.right - 2, label.bottom - 2), yellow);
    EXPECT_NE(At(label.left - 1, label.top + 1), yellow);
    EXPECT_NE(At(label.right, label.top + 1), yellow);
    EXPECT_NE(At(label.left + 1, label.bottom), yellow);
    // The device's disc covers most of its square over the white view.
    int ink = 0;
    for (int x = first.x() - 10; x < first.x() - 10 + w; ++x) {
        for (int y = first.y() - 10; y < first.y() - 10 + w; ++y) ink += At(x, y) != QColor(Qt::white).rgb();
    }
    EXPECT_GT(ink, w * w / 2);

    // The next movement puts the saved area back first: the first frame is gone.
    view.DrawDragFeedback(QPoint(600, 300));
    for (int x = label.left; x < label.right; ++x) {
        for (int y = first.y() - 10; y < label.bottom; ++y) {
            ASSERT_EQ(At(x, y), view.dragBitmap.pixel(x, y)) << x << "," << y;
        }
    }
}

TEST_F(DragFeedback, LabelTextIsTheDeviceNameElseMadeFromTheKey) {
    struct Case {
        const char* key;
        const char* name;
        std::string label;
    };
    const Case cases[] = {
        {"BScanner", "Norvik ScanDesk 4800", "Norvik ScanDesk 4800"},
        {"RScanner", "", "USB Scanner"},
        {"BGeneric", "", "USB Generic Device"},
    };
    for (const Case& c : cases) {
        const CPortRecord& port = PickUp(c.key, c.name);
        const int w = port.portRect.right - port.portRect.left;
        view.DrawDragFeedback(QPoint(400, 120));
        const Rect label = LabelBox(c.label, QPoint(390, 110), w);
        const QRgb yellow = QColor(255, 255, 170).rgb();
        EXPECT_EQ(At(label.left + 1, label.top + 1), yellow) << c.label;
        EXPECT_NE(At(label.left - 1, label.top + 1), yellow) << c.label;
        EXPECT_EQ(At(label.right - 2, label.top + 1), yellow) << c.label;
        EXPECT_NE(At(label.right, label.top + 1), yellow) << c.label;
    }
}

}  // namespace

namespace {

// Each frame puts back only what the last one drew; after any path the view shows what
// one frame over the whole saved area shows, the edges of the view included.
TEST_F(DragFeedback, AfterAnyPathTheViewIsOneFrameOverTheSavedArea) {
    PickUp("BScanner", "Flatbed");
    const QPoint path[] = {{300, 100}, {310, 104}, {5, 3}, {795, 497}, {420, 260}, {421, 262}};
    for (const QPoint& p : path) view.DrawDragFeedback(p);
    const QImage walked = view.surface().copy();

    view.surface() = view.dragBitmap.copy();
    view.lastDragPoint = QPoint(0, 0);
    view.DrawDragFeedback(path[std::size(path) - 1]);
    EXPECT_TRUE(walked == view.surface());
}

}  // namespace
