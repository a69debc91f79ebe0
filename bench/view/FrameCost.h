// The reference every view figure is given against: presenting one frame, a client-sized
// image drawn onto a surface of that size with QPainter::drawImage.
#pragma once

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace zp::bench {

// The source is a client-sized part of a slightly wider image. Two images of the same
// size start at the same offset within their pages, and some processors copy between
// such buffers many times slower than between any others (a memory-aliasing artefact,
// ten times here): no window's frame is drawn from a buffer aligned with its screen.
class PresentedFrame {
public:
    PresentedFrame(int width, int height)
        : source_(width + 16, height, QImage::Format_RGB32), screen_(width, height, QImage::Format_RGB32),
          width_(width), height_(height) {
        source_.fill(Qt::white);
        screen_.fill(Qt::black);
    }
    void Present() {
        QPainter painter(&screen_);
        painter.drawImage(0, 0, source_, 0, 0, width_, height_);
        benchmark::DoNotOptimize(screen_.constBits());
    }

private:
    QImage source_;
    QImage screen_;
    int width_;
    int height_;
};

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
