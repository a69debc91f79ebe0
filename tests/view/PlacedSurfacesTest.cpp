// The images the view copies between (the surface, the kept outline layer, the picture
// kept under a drag) never start 16 bytes apart within a page, the distance at which some
// processors copy many times slower, at any size or pixel density.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdint>

#include "tests/view/RenderFixture.h"
#include "view/FrameLayer.h"
#include "view/PlacedImage.h"

namespace zp::view::testing {
namespace {

// Bytes from a row of one image to the same row of the other, within a page.
std::uintptr_t Distance(const QImage& from, const QImage& to, int row) {
    return (reinterpret_cast<std::uintptr_t>(to.constScanLine(row)) -
            reinterpret_cast<std::uintptr_t>(from.constScanLine(row))) % 4096;
}

// How far two distances within a page lie from each other, round the page.
std::uintptr_t Apart(std::uintptr_t a, std::uintptr_t b) { return std::min((a - b) % 4096, (b - a) % 4096); }

// Every row of a copy between the two is well clear of 16 bytes either way.
void ExpectClearOfTheSlowDistance(const QImage& a, const QImage& b, const char* what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (int row = 0; row < a.height(); ++row) {
        const std::uintptr_t d = Distance(a, b, row);
        const std::uintptr_t nearest = std::min(Apart(d, 16), Apart(d, 4096 - 16));
        ASSERT_GE(nearest, 256u) << what << " " << a.width() << "x" << a.height() << " row " << row
                                 << ": starts " << d << " bytes apart within a page";
    }
}

class PlacedSurfaces : public RenderTest {
protected:
    const QImage& Layer(FrameLayer& layer, int width, int height, double density) {
        return layer.For(doc(), scene.inputs, Rect{0, 0, width, height}, density, [](QImage& image) {
            image.fill(Qt::white);
        });
    }
};

TEST_F(PlacedSurfaces, NoTwoStartSixteenBytesApartAtAnySize) {
    BusySwitch(scene);
    const int sizes[][2] = {{1, 1}, {4, 3}, {333, 211}, {564, 380}, {800, 500}, {1279, 853}, {1920, 1080}, {2561, 1441}};
    for (const auto& size : sizes) {
        const QImage& surface = Render(size[0], size[1]);
        FrameLayer layer;
        const QImage& ground = Layer(layer, size[0], size[1], surface.devicePixelRatio());
        const QImage drag = PlacedCopy(surface, Placement::DragPicture);
        ExpectClearOfTheSlowDistance(ground, surface, "outline layer onto the surface");
        ExpectClearOfTheSlowDistance(drag, surface, "drag picture onto the surface");
        ExpectClearOfTheSlowDistance(ground, drag, "outline layer beside the drag picture");
        EXPECT_TRUE(drag == surface) << "the drag picture is the surface as it was";
    }
}

// At any density the layer and a placed surface of the same device size stay apart.
TEST_F(PlacedSurfaces, NoTwoStartSixteenBytesApartAtAnyDensity) {
    for (const double density : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        for (const auto& size : {QSize(800, 500), QSize(1920, 1080), QSize(1001, 333)}) {
            FrameLayer layer;
            const QImage& ground = Layer(layer, size.width(), size.height(), density);
            const QImage surface = PlacedImage(ground.size(), density, Placement::Surface);
            EXPECT_EQ(ground.devicePixelRatio(), density);
            ExpectClearOfTheSlowDistance(ground, surface, "outline layer onto the surface");
        }
    }
}

// A paint while someone held a copy of the surface moves it to a buffer of Qt's choosing;
// the next use puts it back where it was placed, with the pixels it was given.
TEST_F(PlacedSurfaces, ASurfacePaintedWhileACopyWasHeldIsPlacedAgain) {
    BusySwitch(scene);
    const QImage& surface = Render(1920, 1080);
    FrameLayer layer;
    const QImage& ground = Layer(layer, 1920, 1080, 1.0);
    const std::uintptr_t placed = Distance(ground, surface, 0);

    const QImage held = view.surface();
    const QImage painted = [&] {
        view.RedrawNow();
        return view.surface().copy();
    }();
    view.InvalidateAll();
    (void)view.grab();
    EXPECT_EQ(Distance(ground, view.surface(), 0), placed) << "the surface stays where it was placed";
    EXPECT_TRUE(view.surface() == painted) << "with the pixels the paint gave it";
    EXPECT_FALSE(held.isNull());
}

// A fresh buffer costs the page faults of its first touch: the layer drawn again at its
// size (a rename) and the picture kept under each drag reuse theirs, but never one that
// someone still holds.
TEST_F(PlacedSurfaces, ImagesMadeAgainAtTheirSizeKeepTheirBufferUnlessItIsShared) {
    FrameLayer layer;
    int draws = 0;
    const auto drawn = [&](int width) -> const QImage& {
        return layer.For(doc(), scene.inputs, Rect{0, 0, width, 500}, 1.0, [&](QImage& image) {
            ++draws;
            image.fill(Qt::white);
        });
    };
    const uchar* first = drawn(800).constBits();
    doc().pcs[1].name = "Other";
    EXPECT_EQ(drawn(800).constBits(), first) << "a rename draws into the same buffer";
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(drawn(801).width(), 801) << "a new size gets a buffer of its size";

    const QImage& surface = Render(800, 500);
    QImage drag;
    CopyPlaced(drag, surface, Placement::DragPicture);
    const uchar* dragBuffer = drag.constBits();
    const std::uintptr_t placed = Distance(surface, drag, 0);
    CopyPlaced(drag, surface, Placement::DragPicture);
    EXPECT_EQ(drag.constBits(), dragBuffer);
    const QImage held = drag;
    QImage other(surface.size(), QImage::Format_RGB32);
    other.fill(Qt::red);
    CopyPlaced(drag, other, Placement::DragPicture);
    EXPECT_TRUE(drag == other);
    EXPECT_TRUE(held == surface) << "a copy someone holds is left as it was";
    EXPECT_EQ(Distance(surface, drag, 0), placed) << "the new buffer is placed as the old one was";
}

}  // namespace
}  // namespace zp::view::testing
