/*
 * Hands the start record, printer included, to a new thread running the watcher loop.
 */
#include "monitor/PrintWatcherThread.h"

#include "app/CMainFrame.h"

void PrintWatcherThread::Start(WatcherStartRecord record) {
    // Assigning to a std::thread that is still joinable would call std::terminate.
    Join();
    thread_ = std::thread([record = std::move(record)]() mutable { CMainFrame::PrintWatcher(std::move(record)); });
}

void PrintWatcherThread::Join() {
    if (thread_.joinable()) thread_.join();
}
