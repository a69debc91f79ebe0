// The paint that takes the outlines and pictures from what it drew before gives exactly
// the pixels of a paint that draws everything afresh, and never shows what is stale.
#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <string>

#include "tests/view/RenderFixture.h"

namespace zp::view::testing {
namespace {

class ReusedPaint : public RenderTest {
protected:
    // The picture the view paints now, drawn once afresh and once from its caches.
    void ExpectSameAsFresh(int width, int height, int screenWidth, const std::string& what) {
        view.reusePictures = false;
        const QImage fresh = Render(width, height, screenWidth).copy();
        view.reusePictures = true;
        const QImage reused = Render(width, height, screenWidth).copy();
        ASSERT_EQ(fresh.size(), reused.size()) << what;
        EXPECT_TRUE(fresh == reused) << what << " at " << width << "x" << height << " differs from a fresh paint";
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
    for (const Case& c : cases) {
        c.prepare(scene);
        for (const auto& size : sizes) ExpectSameAsFresh(size[0], size[1], size[2], c.name);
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

}  // namespace
}  // namespace zp::view::testing
