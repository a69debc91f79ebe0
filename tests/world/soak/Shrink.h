// Delta debugging over a failing list: the shortest sublist found that still fails,
// trying complements of ever smaller chunks, then single removals, within a budget of
// runs.
#pragma once

#include <functional>
#include <vector>

namespace soak {

template <class T>
std::vector<T> Shrink(std::vector<T> failing, const std::function<bool(const std::vector<T>&)>& fails, int budget) {
    int runs = 0;
    const auto tryList = [&](const std::vector<T>& candidate) {
        if (runs >= budget) return false;
        ++runs;
        return fails(candidate);
    };
    std::size_t chunks = 2;
    while (failing.size() >= 2 && runs < budget) {
        const std::size_t size = (failing.size() + chunks - 1) / chunks;
        bool reduced = false;
        for (std::size_t start = 0; start < failing.size() && !reduced; start += size) {
            std::vector<T> without(failing.begin(), failing.begin() + static_cast<std::ptrdiff_t>(start));
            const std::size_t end = std::min(failing.size(), start + size);
            without.insert(without.end(), failing.begin() + static_cast<std::ptrdiff_t>(end), failing.end());
            if (tryList(without)) {
                failing = std::move(without);
                chunks = std::max<std::size_t>(chunks - 1, 2);
                reduced = true;
            }
        }
        if (reduced) continue;
        if (size == 1) break;
        chunks = std::min(failing.size(), chunks * 2);
    }
    return failing;
}

}  // namespace soak
