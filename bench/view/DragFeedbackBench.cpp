// One frame of drag feedback: the saved client area put back where the last frame drew,
// the dragged device's picture composed over it and its label drawn under it, as every
// mouse movement of a drag does. Against the same presented frame as the paints.
#include <benchmark/benchmark.h>

#include "FrameCost.h"
#include "model/PictureList.h"
#include "platform/gdi/DeviceContext.h"
#include "tests/view/ViewScenes.h"
#include "view/CUSBView.h"

namespace {

void BM_DragFeedbackFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    zp::view::testing::Scene scene;
    zp::view::testing::BusySwitch(scene);
    CUSBView view{nullptr, &scene.document};
    view.setInputs(scene.inputs);
    view.resize(width, height);
    view.CalcLayout();
    view.RedrawNow();

    // The storage device in the hub box, picked up at its middle.
    CPortRecord& port = scene.document.hubBox.ports[1];
    view.dragBitmap = view.surface().copy();
    view.dragPort = &port;
    view.dragSourceRect = port.portRect;
    view.dragPictureId = FindPicture(*scene.inputs.pictureList, port.pictureKey.view());
    view.grabOffset = QPoint((port.portRect.right - port.portRect.left) / 2, (port.portRect.bottom - port.portRect.top) / 2);
    const QPoint a(width / 3, height / 3);
    const QPoint b(width / 2, height / 3 + 7);
    view.lastDragPoint = a;
    bool flip = false;
    zp::bench::RunAgainstFrame(state, width, height, [&] {
        flip = !flip;
        view.DrawDragFeedback(flip ? b : a);
        benchmark::DoNotOptimize(view.surface().constBits());
    });
}

BENCHMARK(BM_DragFeedbackFrame)->Args({800, 500})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

}  // namespace
