#include <gtest/gtest.h>

#include "platform/gdi/DeviceContext.h"
#include "tests/view/PixelProbe.h"
#include "tests/view/RenderFixture.h"

namespace {

using namespace zp::view::testing;

class ViewPaint : public RenderTest {};

// Like a paint clipped to the invalid region: an invalidated slot shows the model's new
// state, while what was drawn at once elsewhere (here a disarmed two-line tip box) stays
// on the surface until its own area is invalidated.
TEST_F(ViewPaint, RepaintsOnlyWhatWasInvalidated) {
    doc().pcs[0].connected = 1;
    Render();
    (void)view.grab();  // delivers the pending resize; nothing is invalid afterwards

    view.tipText = "P1";
    view.tipDefaultPrinter = 1;
    view.DrawNow([&](zp::gdi::DeviceContext& dc) { view.ShowDeviceTip(dc, nullptr, &doc().hubBox.ports[0], false); });
    const Rect tip = view.tipRect;
    ASSERT_EQ(view.tipArmed, 0);
    ASSERT_EQ(view.surface().pixel(tip.left + 1, tip.top + 1), qRgb(255, 255, 170)) << "drawn at once";

    ShowInSlot(doc(), 0, 2, "RScanner");
    const Rect slot = doc().pcs[0].slots[2].slotRect;
    view.InvalidateRect(slot);
    (void)view.grab();
    EXPECT_GT(Share(view.surface(), slot, kDiscRed), 0.3) << "the invalidated slot is repainted";
    EXPECT_EQ(view.surface().pixel(tip.left + 1, tip.top + 1), qRgb(255, 255, 170)) << "the tip box stays";

    view.InvalidateAll();
    (void)view.grab();
    EXPECT_EQ(view.surface().pixel(tip.left + 1, tip.top + 1), qRgb(255, 255, 255)) << "a full repaint covers it";
}

}  // namespace
