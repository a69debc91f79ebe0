// The spooler thread of this instance: started on first use with the spooler of this
// instance's backends. What it learns of job changes reaches the window through the
// event loop, as the spooler-status message.
#include <QMetaObject>

#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "monitor/WindowMessages.h"

SpoolerThread* CSwitchApp::spooler() {
    if (!spoolerThread_.Started()) {
        const zp::ScopedBackends scope = EnterBackends();
        zp::spool::Spooler* chosen = zp::CurrentBackends().spooler;
        if (chosen == nullptr || words_.appClosing != 0) return nullptr;
        // The thread is stopped before the frame goes, so the frame outlives every post;
        // a post still queued when it goes is dropped with it.
        CMainFrame* frame = mainFrame_.get();
        spoolerThread_.Start(chosen, [frame](std::int32_t jobsLeft) {
            if (frame == nullptr) return;
            QMetaObject::invokeMethod(
                frame, [frame, jobsLeft] { frame->WindowProc(WM_SPOOLERSTATUS, 0, jobsLeft); }, Qt::QueuedConnection);
        });
    }
    return spoolerThread_.Started() ? &spoolerThread_ : nullptr;
}
