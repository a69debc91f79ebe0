// The reference every view figure is given against: presenting one frame, a client-sized
// image drawn onto a surface of that size with QPainter::drawImage.
#pragma once

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <functional>
#include <vector>

namespace zp::bench {

// Source and destination start 2,048 bytes apart within a page. This processor copies
// between two buffers whose starts are exactly 16 bytes apart within a page 8-13 times
// slower than at any other distance, and two client-sized images allocated one after the
// other may land there: half a page apart is a clean copy at every size, so no ratio is
// flattered by a reference that met the slow distance.
class PresentedFrame {
public:
    static constexpr std::size_t kPage = 4096;
    static constexpr std::size_t kDistance = 2048;

    PresentedFrame(int width, int height)
        : sourceMemory_(PageAligned(Bytes(width, height))), screenMemory_(PageAligned(Bytes(width, height) + kDistance)),
          source_(sourceMemory_.get(), width, height, width * 4, QImage::Format_RGB32),
          screen_(screenMemory_.get() + kDistance, width, height, width * 4, QImage::Format_RGB32) {
        source_.fill(Qt::white);
        screen_.fill(Qt::black);
    }
    void Present() {
        QPainter painter(&screen_);
        painter.drawImage(0, 0, source_);
        benchmark::DoNotOptimize(screen_.constBits());
    }

private:
    struct Free {
        void operator()(uchar* p) const { std::free(p); }
    };
    using Memory = std::unique_ptr<uchar[], Free>;
    static std::size_t Bytes(int width, int height) {
        return static_cast<std::size_t>(width) * 4 * static_cast<std::size_t>(height);
    }
    static Memory PageAligned(std::size_t bytes) {
        return Memory(static_cast<uchar*>(std::aligned_alloc(kPage, (bytes + kPage - 1) / kPage * kPage)));
    }

    Memory sourceMemory_;
    Memory screenMemory_;
    QImage source_;
    QImage screen_;
};

// The client size a view benchmark runs at: its first two arguments.
inline int Width(const benchmark::State& state) { return static_cast<int>(state.range(0)); }
inline int Height(const benchmark::State& state) { return static_cast<int>(state.range(1)); }

// Median seconds of one presented frame.
inline double FrameSeconds(int width, int height) {
    using Clock = std::chrono::steady_clock;
    PresentedFrame frame(width, height);
    std::vector<double> runs;
    for (int i = 0; i < 301; ++i) {
        const auto start = Clock::now();
        frame.Present();
        runs.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::nth_element(runs.begin(), runs.begin() + 150, runs.end());
    return runs[150];
}

// Times step per iteration and gives it as a multiple of one frame (x_frame) as well.
inline void RunAgainstFrame(benchmark::State& state, int width, int height, const std::function<void()>& step) {
    using Clock = std::chrono::steady_clock;
    const double frame = FrameSeconds(width, height);
    const auto start = Clock::now();
    for (auto _ : state) step();
    const double each = std::chrono::duration<double>(Clock::now() - start).count() / double(state.iterations());
    state.counters["x_frame"] = each / frame;
    state.counters["frame_us"] = frame * 1e6;
}

}  // namespace zp::bench
