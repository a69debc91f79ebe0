// The words the user-interface thread shares with the print-job watcher thread. They are
// plain aligned 32-bit values in the original design; atomics make the unlocked sharing
// well defined without changing what either side sees.
#pragma once

#include <atomic>
#include <cstdint>

struct ProcessWords {
    std::atomic<std::int32_t> tipTicks{0};        // 0 ... 5, ticks since the device tip was last removed
    std::atomic<std::int32_t> watcherEnabled{0};  // 1 while a default-printer port is active
    std::atomic<std::int32_t> spoolState{0};      // watcher: 0 idle, 1 jobs queued, 2 notification arrived
    std::atomic<std::int32_t> watcherRunning{0};  // watcher: 1 while its thread runs
    std::atomic<std::int32_t> appClosing{0};      // set when the main window closes; ends the watcher
};
