// The paint of the busy switch picture beside the cost of presenting one frame (a
// client-sized image drawn onto the window's surface with QPainter::drawImage), measured
// in the same run. The counter x_frame is each figure divided by that frame.
#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "FrameCost.h"
#include "platform/gdi/DeviceContext.h"
#include "tests/view/ViewScenes.h"
#include "view/CUSBView.h"

namespace {

using zp::bench::Height;
using zp::bench::Width;
using zp::bench::RunAgainstFrame;

struct PaintedView {
    zp::view::testing::Scene scene;
    CUSBView view{nullptr, &scene.document};
    PaintedView(int width, int height, bool reuse) {
        zp::view::testing::BusySwitch(scene);
        view.setInputs(scene.inputs);
        view.resize(width, height);
        view.CalcLayout();
        view.reusePictures = reuse;
    }
    void Paint() {
        zp::gdi::DeviceContext dc(view.surface());
        view.OnDraw(dc);
        benchmark::DoNotOptimize(view.surface().constBits());
    }
};

// What every repaint of an unchanged switch costs (expose, tick, invalidation).
void BM_OnDraw(benchmark::State& state) {
    PaintedView p(Width(state), Height(state), true);
    RunAgainstFrame(state, Width(state), Height(state), [&] { p.Paint(); });
}

// A device moved between paints: the pictures change, the outlines stay.
void BM_OnDrawAfterDeviceMoved(benchmark::State& state) {
    PaintedView p(Width(state), Height(state), true);
    bool flip = false;
    RunAgainstFrame(state, Width(state), Height(state), [&] {
        flip = !flip;
        p.scene.document.pcs[1].slots[2].state = flip ? 1 : 0;
        p.scene.document.pcs[1].slots[2].pictureKey = "BScanner";
        p.Paint();
    });
}

// A computer renamed or connected between paints: the outline layer is drawn again.
void BM_OnDrawAfterRename(benchmark::State& state) {
    PaintedView p(Width(state), Height(state), true);
    bool flip = false;
    RunAgainstFrame(state, Width(state), Height(state), [&] {
        flip = !flip;
        p.scene.document.pcs[1].name = flip ? "Design" : "Lab 2";
        p.Paint();
    });
}

// Everything drawn afresh, nothing reused: the reference the caches must equal.
void BM_OnDrawFresh(benchmark::State& state) {
    PaintedView p(Width(state), Height(state), false);
    RunAgainstFrame(state, Width(state), Height(state), [&] { p.Paint(); });
}

void BM_PresentFrame(benchmark::State& state) {
    zp::bench::PresentedFrame frame(Width(state), Height(state));
    for (auto _ : state) frame.Present();
}

#define ZP_SIZES ->Args({800, 500})->Args({1920, 1080})->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_PresentFrame) ZP_SIZES;
BENCHMARK(BM_OnDraw) ZP_SIZES;
BENCHMARK(BM_OnDrawAfterDeviceMoved) ZP_SIZES;
BENCHMARK(BM_OnDrawAfterRename) ZP_SIZES;
BENCHMARK(BM_OnDrawFresh) ZP_SIZES;

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
