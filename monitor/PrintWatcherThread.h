// The print-job watcher's thread, owned by the application object so that it is joined
// before the process words it reads go away. At most one runs; a new one is started
// only after the last has ended.
#pragma once

#include <thread>

#include "monitor/WatcherStartRecord.h"

class PrintWatcherThread {
public:
    PrintWatcherThread() = default;
    ~PrintWatcherThread() { Join(); }
    PrintWatcherThread(const PrintWatcherThread&) = delete;
    PrintWatcherThread& operator=(const PrintWatcherThread&) = delete;

    // Runs CMainFrame::PrintWatcher on a thread of its own; a thread that has ended is
    // joined first.
    void Start(WatcherStartRecord record);
    // Waits for the thread to end; the caller has made it end (appClosing or
    // watcherEnabled 0), so that takes at most about one cycle.
    void Join();
    bool Started() const { return thread_.joinable(); }

private:
    std::thread thread_;
};
