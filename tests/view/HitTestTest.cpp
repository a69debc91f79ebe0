/*
 * Checks which tile, slot, port or hub box a point falls on, using a view laid out at 800 by 500
 * so that the coordinates are fixed numbers. The fixture must set the size before it calculates
 * the layout, since the hit tests read the rectangles stored in the document. A last test runs
 * without a layout and without a document.
 */
#include <QPoint>

#include <gtest/gtest.h>

#include "tests/view/ViewScenes.h"
#include "view/CUSBView.h"

namespace {

class HitTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.setInputs(scene.inputs);
        view.resize(800, 500);
        view.CalcLayout();
    }
    zp::view::testing::Scene scene;
    CUSBView view{nullptr, &scene.document};
};

TEST_F(HitTest, FindsSlotsWithRightAndBottomExcluded) {
    struct Case {
        QPoint point;
        bool hit;
        int pc, slot;
    };
    // Slot 0 of the first tile spans 48 to 103 across, so x 48 hits and 103 misses. The next tile
    // lies 192 pixels further right.
    const Case cases[] = {
        {{48, 203}, true, 0, 0},
        {{103, 203}, false, -1, -1},  // right edge is outside
        {{48, 258}, false, -1, -1},   // so is the bottom
        {{169, 315}, true, 0, 3},
        {{48 + 192, 261}, true, 1, 2},
        {{607 + 84, 261}, true, 3, 3},
    };
    for (const Case& c : cases) {
        int pc = -1, slot = -1;
        EXPECT_EQ(view.HitTestSlot(c.point, pc, slot), c.hit) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(pc, c.pc);
        EXPECT_EQ(slot, c.slot);
    }
}

TEST_F(HitTest, FindsComputersAndNothingBetweenThem) {
    int pc = -1;
    EXPECT_FALSE(view.HitTestPC({200, 100}, pc));
    EXPECT_EQ(pc, -1);
    EXPECT_TRUE(view.HitTestPC({223, 75}, pc));
    EXPECT_EQ(pc, 1);
    // The last tile ends at 767 by 332, so this is its last pixel.
    EXPECT_TRUE(view.HitTestPC({766, 331}, pc));
    EXPECT_EQ(pc, 3);
    EXPECT_FALSE(view.HitTestPC({767, 200}, pc));
}

TEST_F(HitTest, PortSquaresLieInsideTheHubBox) {
    int port = -1;
    EXPECT_TRUE(view.HitTestPort({300, 400}, port));
    EXPECT_EQ(port, 0);
    EXPECT_TRUE(view.HitTestHubBox({300, 400}));
    EXPECT_TRUE(view.HitTestPort({531, 435}, port));
    EXPECT_EQ(port, 3);

    port = -1;
    EXPECT_FALSE(view.HitTestPort({325, 400}, port));  // in the gap between ports 0 and 1
    EXPECT_EQ(port, -1);
    EXPECT_TRUE(view.HitTestHubBox({325, 400}));
    EXPECT_FALSE(view.HitTestHubBox({552, 400}));
}

TEST(HitTestWithoutLayout, EmptyRectanglesAndNoDocumentHitNothing) {
    zp::view::testing::Scene scene;
    CUSBView unlaidOut(nullptr, &scene.document);
    CUSBView noDocument(nullptr, nullptr);
    for (CUSBView* view : {&unlaidOut, &noDocument}) {
        // The value -7 is no index a hit could give, so finding it afterwards proves that a miss
        // leaves the outputs alone.
        int pc = -7, slot = -7, port = -7;
        EXPECT_FALSE(view->HitTestPC({0, 0}, pc));
        EXPECT_FALSE(view->HitTestSlot({0, 0}, pc, slot));
        EXPECT_FALSE(view->HitTestPort({0, 0}, port));
        EXPECT_FALSE(view->HitTestHubBox({0, 0}));
        EXPECT_EQ(pc, -7);
        EXPECT_EQ(slot, -7);
        EXPECT_EQ(port, -7);
    }
}

}  // namespace
