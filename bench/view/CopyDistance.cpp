// The copy of the kept outline layer onto the view's surface at 1920 x 1080, by the
// distance between the two buffers' starts within a page:
// 1. this processor's cost at every 16-byte distance (whether it has a slow one);
// 2. many runs of allocating the two images, as images allocated one after the other
//    land wherever the heap puts them (a block of random size in between stands for
//    the program's history), against the view's placed images: the distances seen and
//    the copy's cost in each.
// Arguments: runs (default 400). Figures are read, never asserted.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <vector>

#include "view/PlacedImage.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr std::size_t kPage = zp::view::kPageBytes;

std::size_t DistanceOf(const QImage& from, const QImage& to) {
    return (reinterpret_cast<std::uintptr_t>(to.constBits()) - reinterpret_cast<std::uintptr_t>(from.constBits())) %
           kPage;
}

// Median microseconds of drawing layer onto surface, as the paint does.
double CopyMicroseconds(const QImage& layer, QImage& surface, int repeats = 9) {
    std::vector<double> runs;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        {
            QPainter painter(&surface);
            painter.drawImage(0, 0, layer);
        }
        runs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(runs.begin(), runs.begin() + repeats / 2, runs.end());
    return runs[repeats / 2];
}

// Two images viewing one page-aligned buffer pair, `distance` bytes apart within a page.
struct AtDistance {
    std::vector<uchar> memory;
    QImage layer, surface;
    explicit AtDistance(std::size_t distance) : memory(2 * (kWidth * 4 * kHeight + 2 * kPage)) {
        uchar* base = memory.data() + (kPage - reinterpret_cast<std::uintptr_t>(memory.data()) % kPage);
        uchar* second = base + (kWidth * 4 * kHeight + kPage) / kPage * kPage + kPage + distance;
        layer = QImage(base, kWidth, kHeight, kWidth * 4, QImage::Format_RGB32);
        surface = QImage(second, kWidth, kHeight, kWidth * 4, QImage::Format_RGB32);
        layer.fill(Qt::white);
        surface.fill(Qt::black);
    }
};

struct Seen {
    std::map<std::size_t, int> distances;
    std::vector<double> copies;
    void Add(std::size_t distance, double us) {
        ++distances[distance];
        copies.push_back(us);
    }
    int At(std::size_t distance) const {
        const auto found = distances.find(distance);
        return found == distances.end() ? 0 : found->second;
    }
    void Print(const char* what) {
        std::sort(copies.begin(), copies.end());
        std::printf("%-34s %zu distinct distances, %d of %zu runs 16 bytes apart (%d one way, %d the other); "
                    "copy median %.0f us, 99th percentile %.0f us, worst %.0f us\n",
                    what, distances.size(), At(16) + At(kPage - 16), copies.size(), At(16), At(kPage - 16),
                    copies[copies.size() / 2], copies[copies.size() * 99 / 100], copies.back());
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 400;

    // 1. This processor, distance by distance: the median of three sweeps at each.
    std::vector<std::pair<double, std::size_t>> sweep;
    {
        std::vector<std::vector<double>> at(kPage / 16);
        for (int round = 0; round < 3; ++round) {
            for (std::size_t d = 0; d < kPage; d += 16) {
                AtDistance pair(d);
                at[d / 16].push_back(CopyMicroseconds(pair.layer, pair.surface));
            }
        }
        for (std::size_t i = 0; i < at.size(); ++i) {
            std::sort(at[i].begin(), at[i].end());
            sweep.push_back({at[i][1], i * 16});
        }
    }
    std::vector<double> times;
    for (const auto& [us, d] : sweep) times.push_back(us);
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    const double typical = times[times.size() / 2];
    std::printf("copy at every 16-byte distance (surface start minus layer start, within a page), median of 3 "
                "sweeps: typical %.0f us\n",
                typical);
    std::sort(sweep.rbegin(), sweep.rend());
    std::printf("  slowest five:");
    for (int i = 0; i < 5; ++i) std::printf(" %zu bytes %.0f us (%.2fx);", sweep[i].second, sweep[i].first, sweep[i].first / typical);
    std::printf("\n");
    for (const auto& [us, d] : sweep)
        if (d == 16 || d == kPage - 16 || d == 2048) std::printf("  at %zu bytes: %.0f us (%.2fx)\n", d, us, us / typical);

    // 2. Many runs: images as the heap places them, and as the view places them.
    std::mt19937 random(20270104);
    Seen heap, placed;
    {
        // A freed block this large lets the allocator give the images from its heap, as in
        // a program that has run a while, rather than a fresh mapping each.
        std::vector<uchar> warm(kWidth * 4 * kHeight * 2);
        warm[0] = 1;
    }
    // The blocks in between stay until the end, so that each lands between its pair.
    std::vector<void*> between;
    const auto history = [&] { between.push_back(std::malloc(16 * (random() % 256) + 1100)); };
    for (int i = 0; i < runs; ++i) {
        QImage surface(kWidth, kHeight, QImage::Format_RGB32);
        history();
        QImage layer(kWidth, kHeight, QImage::Format_RGB32);
        layer.fill(Qt::white);
        surface.fill(Qt::black);
        heap.Add(DistanceOf(layer, surface), CopyMicroseconds(layer, surface, 5));
    }
    for (int i = 0; i < runs; ++i) {
        QImage surface = zp::view::PlacedImage(QSize(kWidth, kHeight), 1.0, zp::view::Placement::Surface);
        history();
        QImage layer = zp::view::PlacedImage(QSize(kWidth, kHeight), 1.0, zp::view::Placement::FrameLayer);
        layer.fill(Qt::white);
        surface.fill(Qt::black);
        placed.Add(DistanceOf(layer, surface), CopyMicroseconds(layer, surface, 5));
    }
    for (void* block : between) std::free(block);
    std::printf("runs of %d at 1920 x 1080 (layer onto surface):\n", runs);
    heap.Print("  allocated one after the other:");
    placed.Print("  placed by the view:");
    std::printf("  placed distances seen:");
    for (const auto& [d, n] : placed.distances) std::printf(" %zu (x%d)", d, n);
    std::printf("\n");
    return 0;
}
