#include <gtest/gtest.h>

#include "model/CUSBDoc.h"
#include "tests/view/ViewScenes.h"
#include "view/CUSBView.h"
#include "view/SwitchLayout.h"

namespace {

struct Expected {
    const char* what;
    Rect actual;
    Rect expected;
};

// Every rectangle of the 800 x 500 picture, with the one-pixel shortfalls of the
// single-precision factors (31 not 32, 55-pixel squares not 56).
TEST(SwitchLayout, LaysOut800By500ToThePixel) {
    CUSBDoc doc;
    zp::view::LayOutSwitch(doc, Rect{0, 0, 800, 500});

    const int tileLeft[4] = {31, 223, 415, 607};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(doc.pcs[i].frameRect, (Rect{tileLeft[i], 75, tileLeft[i] + 160, 332})) << "tile " << i;
    }
    const CPCRecord& first = doc.pcs[0];
    const Expected cases[] = {
        {"picture", first.pictureRect, {57, 94, 163, 177}},
        {"slot 0", first.slots[0].slotRect, {48, 203, 103, 258}},
        {"slot 1", first.slots[1].slotRect, {115, 203, 170, 258}},
        {"slot 2", first.slots[2].slotRect, {48, 261, 103, 316}},
        {"slot 3", first.slots[3].slotRect, {115, 261, 170, 316}},
        {"hub box", doc.hubBox.boxRect, {248, 370, 552, 450}},
        {"port 0", doc.hubBox.ports[0].portRect, {264, 386, 319, 436}},
        {"port 1", doc.hubBox.ports[1].portRect, {335, 386, 390, 436}},
        {"port 2", doc.hubBox.ports[2].portRect, {406, 386, 461, 436}},
        {"port 3", doc.hubBox.ports[3].portRect, {477, 386, 532, 436}},
    };
    for (const Expected& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.what << ": got " << c.actual.left << "," << c.actual.top << ","
                                        << c.actual.right << "," << c.actual.bottom;
    }
    // The other tiles' slots follow their frames by the same offsets.
    EXPECT_EQ(doc.pcs[3].slots[3].slotRect, (Rect{607 + 84, 261, 607 + 139, 316}));
}

// Slots stay square at any size; the port squares take 97 % of the box's bottom
// coordinate, so they are not square.
TEST(SwitchLayout, SlotsAreSquareAndPortsAreNot) {
    const Rect clients[] = {{0, 0, 1024, 768}, {0, 0, 1920, 1080}, {0, 0, 640, 480}};
    for (const Rect& client : clients) {
        CUSBDoc doc;
        zp::view::LayOutSwitch(doc, client);
        for (const CPCRecord& pc : doc.pcs) {
            for (const CSlotRecord& slot : pc.slots) {
                EXPECT_EQ(slot.slotRect.right - slot.slotRect.left, slot.slotRect.bottom - slot.slotRect.top);
            }
        }
        const Rect& port = doc.hubBox.ports[0].portRect;
        EXPECT_EQ(port.bottom, static_cast<int>(doc.hubBox.boxRect.bottom * 0.97)) << client.right;
        EXPECT_NE(port.right - port.left, port.bottom - port.top) << client.right;
    }
}

// A resize alone keeps the old geometry; the next activation lays out afresh.
TEST(CUSBViewLayout, FollowsActivationNotResize) {
    zp::view::testing::Scene scene;
    CUSBView view(nullptr, &scene.document);
    view.setInputs(scene.inputs);
    view.resize(800, 500);
    view.OnActivateView(true, &view, nullptr);
    EXPECT_EQ(scene.document.hubBox.boxRect, (Rect{248, 370, 552, 450}));

    view.resize(1024, 768);
    view.RedrawNow();
    EXPECT_EQ(scene.document.hubBox.boxRect, (Rect{248, 370, 552, 450}));

    view.OnActivateView(false, nullptr, &view);
    EXPECT_EQ(scene.document.pcs[0].frameRect.left, 40);
    EXPECT_EQ(scene.document.hubBox.boxRect.right, static_cast<int>(1024 * 0.69));
}

// Showing the view is its first activation: laid out before the first paint.
TEST(CUSBViewLayout, FirstShowLaysOutForTheShownSize) {
    zp::view::testing::Scene scene;
    CUSBView view(nullptr, &scene.document);
    view.setInputs(scene.inputs);
    view.resize(800, 500);
    ASSERT_EQ(scene.document.hubBox.boxRect, Rect{});
    view.show();
    EXPECT_EQ(scene.document.hubBox.boxRect, (Rect{248, 370, 552, 450}));
    view.hide();
}

}  // namespace
