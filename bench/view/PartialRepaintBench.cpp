// What a user waits for when part of the window changes: a 60 x 60 rectangle repainted
// into the view's surface (a slot's picture and the frame around it, as a tick, a hover
// or a drop asks for), and the paint event that presents the surface, whole or that
// rectangle, onto a window-sized image as the window's backing store does. Against the
// same presented frame as the other view figures.
#include <QImage>
#include <QRegion>

#include <benchmark/benchmark.h>

#include "FrameCost.h"
#include "tests/view/ViewScenes.h"
#include "view/CUSBView.h"

namespace {

using zp::bench::Height;
using zp::bench::Width;
struct ShownView {
    zp::view::testing::Scene scene;
    CUSBView view{nullptr, &scene.document};
    QImage screen;
    QRect square;  // 60 x 60 over computer 1's second slot and the tile around it
    ShownView(int width, int height) {
        zp::view::testing::BusySwitch(scene);
        view.setInputs(scene.inputs);
        view.resize(width, height);
        view.show();  // a window of its own, as the program's view has
        view.CalcLayout();
        view.RedrawNow();
        screen = QImage(view.surface().size(), QImage::Format_RGB32);
        const Rect& slot = scene.document.pcs[0].slots[1].slotRect;
        square = QRect(slot.left - 3, slot.top - 3, 60, 60);
        view.PaintInvalidated();
    }
    void Invalidate() { view.InvalidateRect(Rect{square.left(), square.top(), square.right() + 1, square.bottom() + 1}); }
    // The paint event for region, as Qt sends it when the window shows that part anew.
    void Present(const QRegion& region) {
        view.render(&screen, region.boundingRect().topLeft(), region, QWidget::DrawChildren);
        benchmark::DoNotOptimize(screen.constBits());
    }
};

// The rectangle invalidated and repainted into the surface.
void BM_PartialRepaint60(benchmark::State& state) {
    ShownView v(Width(state), Height(state));
    zp::bench::RunAgainstFrame(state, Width(state), Height(state), [&] {
        v.Invalidate();
        v.view.PaintInvalidated();
        benchmark::DoNotOptimize(v.view.surface().constBits());
    });
}

// The same, then presented through the paint event.
void BM_PartialRepaint60Presented(benchmark::State& state) {
    ShownView v(Width(state), Height(state));
    const QRegion region(v.square);
    zp::bench::RunAgainstFrame(state, Width(state), Height(state), [&] {
        v.Invalidate();
        v.Present(region);
    });
}

// A whole frame presented through the paint event, nothing invalid (an expose).
void BM_PaintEventWholeWindow(benchmark::State& state) {
    ShownView v(Width(state), Height(state));
    const QRegion region(QRect(0, 0, Width(state), Height(state)));
    zp::bench::RunAgainstFrame(state, Width(state), Height(state), [&] { v.Present(region); });
}

#define ZP_SIZES ->Args({800, 500})->Args({1920, 1080})->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_PartialRepaint60) ZP_SIZES;
BENCHMARK(BM_PartialRepaint60Presented) ZP_SIZES;
BENCHMARK(BM_PaintEventWholeWindow) ZP_SIZES;

}  // namespace
