// What the print-job watcher thread is handed when it starts: the default printer,
// opened, which the thread owns from then on, and the process words it shares with
// the user-interface thread. The window handle of the original record has no use here.
#pragma once

#include <memory>

#include "platform/spool/Spooler.h"

struct ProcessWords;

struct WatcherStartRecord {
    std::unique_ptr<zp::spool::Printer> printer;
    ProcessWords* words = nullptr;
};
