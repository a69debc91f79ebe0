// The print-job watcher: once a second it publishes in spoolState whether the default
// printer has jobs queued (1) or a job notification other than a deletion has just
// arrived (2). It shares nothing with the rest of the program but the process words;
// its printer and change notification are its own and closed by itself.
#include <algorithm>
#include <chrono>
#include <thread>

#include "app/CMainFrame.h"
#include "app/ProcessWords.h"

namespace {

constexpr auto kCycle = std::chrono::milliseconds(1000);
// Each wake costs the machine a little; four a second still end the watcher well within
// the second that closing may take.
constexpr auto kSlice = std::chrono::milliseconds(250);

bool Stopping(const ProcessWords& words) { return words.watcherEnabled == 0 || words.appClosing != 0; }

// One cycle's sleep, cut short once the watcher is to end, so that closing the window
// waits for it no longer than it must.
void SleepOneCycle(const ProcessWords& words) {
    const auto end = std::chrono::steady_clock::now() + kCycle;
    while (!Stopping(words)) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end) return;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kSlice, end - now));
    }
}

}  // namespace

bool CMainFrame::ReadJobCount(zp::spool::Printer* printer, std::optional<std::int32_t>& count) {
    count.reset();
    if (printer == nullptr) return true;
    zp::spool::PrinterInfo info;
    if (!printer->GetInfo(info)) return false;
    count = info.jobCount;
    return true;
}

std::uint32_t CMainFrame::PrintWatcher(WatcherStartRecord record) {
    std::unique_ptr<zp::spool::Printer> printer = std::move(record.printer);
    ProcessWords& words = *record.words;

    std::unique_ptr<zp::spool::ChangeWatch> change =
        printer ? printer->WatchChanges(zp::spool::kChangeDeleteJob) : nullptr;
    if (!change) {
        printer.reset();
        words.spoolState = 0;
        words.watcherRunning = 0;
        return 0;
    }

    for (;;) {
        words.spoolState = 0;
        if (Stopping(words)) break;
        // A queue that does not print over USB never prints on the switch: its jobs
        // are no reason to claim the switch's printer.
        zp::spool::PrinterInfo info;
        const bool usb = printer->GetInfo(info) && zp::spool::PrintsOverUsb(info);
        if (usb && info.jobCount > 0) words.spoolState = 1;
        if (change->Signalled()) {
            std::uint32_t flags = 0;
            bool discarded = false;
            bool read = change->Next(flags, false, discarded);
            // Information the spooler dropped is asked for again, in full.
            if (read && discarded) read = change->Next(flags, true, discarded);
            if (read && usb && (flags & zp::spool::kChangeDeleteJob) == 0) {
                words.spoolState = 2;
                SleepOneCycle(words);
                continue;
            }
        }
        SleepOneCycle(words);
    }

    change.reset();
    printer.reset();
    words.watcherRunning = 0;
    words.spoolState = 0;
    return 0;
}
