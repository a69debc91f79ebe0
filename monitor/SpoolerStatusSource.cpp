/*
 * A timer tick takes one look unless the source is resting: Poll times Look, and Look reads the
 * default printer's name, keeps the watch on that queue and collects its notices. Only a job
 * change whose queue record could be read reaches the frame's WindowProc.
 */
#include "monitor/SpoolerStatusSource.h"

#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "monitor/WindowMessages.h"
#include "platform/Backends.h"

namespace {

constexpr std::uint32_t kJobChanges =
    zp::spool::kChangeAddJob | zp::spool::kChangeSetJob | zp::spool::kChangeDeleteJob;
// Notifications taken in one look at most; the rest wait for the next.
constexpr int kNoticesPerLook = 16;

}  // namespace

SpoolerStatusSource::SpoolerStatusSource(CMainFrame& frame) : frame_(frame) {
    timer_.setInterval(kPeriodMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (!Resting()) Poll();
    });
}

SpoolerStatusSource::~SpoolerStatusSource() = default;

void SpoolerStatusSource::Start() { timer_.start(); }

void SpoolerStatusSource::Stop() { timer_.stop(); }

void SpoolerStatusSource::Follow(zp::spool::Spooler& spooler, const std::string& name) {
    // The watch was made by the printer object, so it goes first.
    watch_.reset();
    printer_.reset();
    followed_ = name;
    if (name.empty()) return;
    printer_ = spooler.OpenPrinter(name, zp::spool::Access::Default);
    if (printer_) watch_ = printer_->WatchChanges(kJobChanges);
}

bool SpoolerStatusSource::Poll() {
    // Only the look is timed, not the handling of the message. After a look of 300 ms the timer's
    // ticks are skipped for 30 s, while a direct call of Poll still looks.
    const auto start = std::chrono::steady_clock::now();
    std::int32_t jobsLeft = 0;
    const bool changed = Look(jobsLeft);
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kSlowLookMs))
        restUntil_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRestMs);
    if (changed) frame_.WindowProc(WM_SPOOLERSTATUS, 0, jobsLeft);
    return changed;
}

bool SpoolerStatusSource::Look(std::int32_t& jobsLeft) {
    CSwitchApp* app = frame_.app();
    if (app == nullptr) return false;
    const zp::ScopedBackends backends = app->EnterBackends();
    zp::spool::Spooler* spooler = zp::CurrentBackends().spooler;
    if (spooler == nullptr) return false;
    std::string name;
    if (!spooler->GetDefaultPrinterName(name)) name.clear();
    // A new default printer: its queue is followed from now on.
    if (name != followed_ || !watch_) Follow(*spooler, name);
    // No default printer, or one that could not be opened or watched; Follow is tried again at the
    // next look.
    if (!watch_) return false;
    std::uint32_t seen = 0;
    for (int i = 0; i < kNoticesPerLook && watch_->Signalled(); ++i) {
        std::uint32_t flags = 0;
        bool discarded = false;
        if (!watch_->Next(flags, false, discarded)) break;
        if (discarded && !watch_->Next(flags, true, discarded)) break;
        seen |= flags;
    }
    zp::spool::PrinterInfo info;
    // printer_ is set here, since a watch exists only together with its printer.
    if ((seen & kJobChanges) == 0 || !printer_->GetInfo(info)) return false;
    jobsLeft = info.jobCount;
    return true;
}
