// One full paint of the busy switch picture (every element, the text, the bitmap loads
// and compositions) at a small and a large client area.
#include <QApplication>

#include <benchmark/benchmark.h>

#include "platform/gdi/DeviceContext.h"
#include "tests/view/ViewScenes.h"
#include "view/CUSBView.h"

namespace {

void BM_OnDraw(benchmark::State& state) {
    zp::view::testing::Scene scene;
    zp::view::testing::BusySwitch(scene);
    CUSBView view(nullptr, &scene.document);
    view.setInputs(scene.inputs);
    view.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    view.CalcLayout();
    for (auto _ : state) {
        zp::gdi::DeviceContext dc(view.surface());
        view.OnDraw(dc);
        benchmark::DoNotOptimize(view.surface().constBits());
    }
}
BENCHMARK(BM_OnDraw)->Args({800, 500})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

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
