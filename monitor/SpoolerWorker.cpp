#include "monitor/SpoolerWorker.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "monitor/SpoolerSettingsWatch.h"

namespace {

using zp::spool::PrinterInfo;

constexpr std::uint32_t kJobChanges =
    zp::spool::kChangeAddJob | zp::spool::kChangeSetJob | zp::spool::kChangeDeleteJob;
// Notifications taken in one cycle at most; the rest wait for the next.
constexpr int kNoticesPerCycle = 16;

bool IsNewerFamily(std::int32_t family) { return family == 30 || family == 40; }

bool IsSocket(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// The server's local socket, watched in its folder; nothing for a server elsewhere.
std::unique_ptr<SpoolerSettingsWatch> WatchServerSocket(const std::string& socket) {
    return std::make_unique<SpoolerSettingsWatch>(socket.empty() ? std::vector<std::string>{}
                                                                 : std::vector<std::string>{socket});
}

}  // namespace

void SpoolerWorker::Run() {
    ProcessWords& words = owner_.words_;
    spooler_.AbandonCallsWhen(&owner_.stopping_);
    SpoolerSettingsWatch settings(spooler_.SettingsFiles());
    std::string socket = spooler_.ServerSocket();
    std::unique_ptr<SpoolerSettingsWatch> server = WatchServerSocket(socket);
    while (!owner_.stopping_ && words.appClosing == 0) {
        SpoolerThread::Taken taken = owner_.Take();
        if (taken.makeDefault) pendingDefault_ = std::move(taken.makeDefault);
        pendingResume_ = pendingResume_ || taken.resume;
        // The queue is followed only while a default USB printer is active.
        const bool follow = taken.follow && words.watcherEnabled == 1;
        if (taken.follow && !follow) StopFollowing(true);

        if (Clock::now() >= restUntil_) {
            // A local server whose socket is not there cannot be reached: no call is
            // made, and the socket's coming ends the rest.
            const bool absent = !socket.empty() && !IsSocket(socket);
            failed_ = absent;
            if (!failed_ && defaultDirty_) RefreshDefault();
            if (!failed_ && pendingDefault_) CarryOut(*pendingDefault_);
            if (!failed_ && pendingResume_) Resume();
            if (!failed_ && follow) FollowQueue(taken.watcher);
            if (absent) {
                // Looked at again only seldom, for a socket that comes untold: no watch
                // to be had (no inotify, its limit reached), a folder mounted over.
                restUntil_ = Clock::now() + SpoolerThread::kLongestRest;
            } else if (failed_) {
                restUntil_ = Clock::now() + rest_;
                rest_ = std::min(rest_ * 2, SpoolerThread::kLongestRest);
            } else {
                rest_ = SpoolerThread::kFirstRest;
            }
        }
        owner_.Done(taken.sequence);

        // The watch's own descriptor, where it has one, says when the spooler has news.
        const int ready = follow && watch_ ? watch_->ReadyDescriptor() : -1;
        pollfd fds[4] = {{owner_.wakeFd_, POLLIN, 0},
                         {settings.fd(), POLLIN, 0},
                         {ready, POLLIN, 0},
                         {server->fd(), POLLIN, 0}};
        if (::poll(fds, 4, WaitMs(follow)) < 0) continue;
        if (fds[0].revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t ignored = ::read(owner_.wakeFd_, &count, sizeof count);
        }
        if ((fds[1].revents & POLLIN) && settings.TakeChange()) {
            spooler_.SettingsChanged();
            defaultDirty_ = true;
            // The settings may name another server.
            if (std::string now = spooler_.ServerSocket(); now != socket) {
                socket = std::move(now);
                server = WatchServerSocket(socket);
                // Another server: what the last one earned is no rest for it.
                restUntil_ = Clock::now();
                rest_ = SpoolerThread::kFirstRest;
            }
        }
        // A server that comes (its socket made) is tried at once, and soon again if it
        // was not answering yet, rather than after the rest a missing one earned. Looked
        // at after the watch has caught up, so a socket made meanwhile is not missed.
        if ((fds[3].revents & POLLIN) && server->TakeChange() && IsSocket(socket)) {
            restUntil_ = Clock::now();
            rest_ = SpoolerThread::kFirstRest;
        }
    }
    // The subscription is cancelled without the flag, so that it is not abandoned
    // unsent, and within a short time all told: a stopped server must not hold the exit.
    spooler_.AbandonCallsWhen(nullptr);
    spooler_.EndCallsWithin(SpoolerThread::kLastCalls);
    StopFollowing();
}

bool SpoolerWorker::Reached() {
    if (spooler_.Reachable()) return true;
    // Stays set until the next cycle that is not resting, so the steps after this one are skipped.
    failed_ = true;
    return false;
}

int SpoolerWorker::WaitMs(bool following) const {
    if (!following && !pendingDefault_ && !pendingResume_) return -1;
    const auto now = Clock::now();
    if (now < restUntil_)
        return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(restUntil_ - now).count());
    // The watch has just said the default may have moved: read it at once.
    if (following && defaultDirty_) return 0;
    // A watch that wakes the thread itself is asked again only when it says so, or when
    // it has been quiet for as long as it may be.
    if (following && !pendingDefault_ && !pendingResume_ && watch_ && watch_->ReadyDescriptor() >= 0)
        return static_cast<int>(watch_->QuietLimit().count());
    return static_cast<int>(SpoolerThread::kCycle.count());
}

void SpoolerWorker::RefreshDefault() {
    std::string name;
    const bool found = spooler_.GetDefaultPrinterName(name);
    if (!Reached()) return;
    defaultDirty_ = false;
    std::lock_guard guard(owner_.lock_);
    const std::string now = found ? name : std::string();
    if (owner_.defaultName_ != now) owner_.defaultQueue_.reset();
    owner_.defaultName_ = now;
    if (!now.empty() && watcherAwaitsDefault_) RestartWatcherForNewDefault();
}

// Called with the lock held.
void SpoolerWorker::RestartWatcherForNewDefault() {
    watcherAwaitsDefault_ = false;
    ProcessWords& words = owner_.words_;
    if (words.watcherEnabled != 1 || words.watcherRunning != 0) return;
    words.watcherRunning = 1;
    owner_.follow_ = owner_.watcher_ = true;
    tellWaitingJobs_ = true;
    // The loop takes the request on its next turn, at once.
    owner_.Wake();
}

void SpoolerWorker::CarryOut(const SpoolerThread::DefaultRequest& request) {
    // The USB queue whose driver names the device; without one the text is the name.
    std::string queue = request.text;
    std::vector<PrinterInfo> printers;
    if (spooler_.EnumPrinters(zp::spool::EnumScope::Local, printers)) {
        for (const PrinterInfo& p : printers) {
            if (!p.driver.empty() && p.driver.find(request.text) != std::string::npos &&
                p.port.find("USB") != std::string::npos) {
                queue = p.name;
                break;
            }
        }
    }
    // Until the request is cleared below, a lost spooler leaves it pending for another try after
    // the rest.
    if (!Reached()) return;
    std::string current;
    const bool hasDefault = spooler_.GetDefaultPrinterName(current);
    if (!Reached()) return;
    // Copied before the reset below, which destroys the object that request refers to.
    const std::int32_t family = request.family;
    pendingDefault_.reset();
    if (hasDefault && current == queue) return;
    if (IsNewerFamily(family)) {
        spooler_.SetDefaultPrinterName(queue);
    } else if (auto printer = spooler_.OpenPrinter(queue, zp::spool::Access::Default)) {
        PrinterInfo info;
        // The default bit is added to the attributes just read, so the others are kept.
        if (printer->GetInfo(info) && printer->SetAttributes(info.attributes | zp::spool::kAttributeDefault))
            spooler_.AnnounceSettingsChange("windows");
    }
    spooler_.AnnounceSettingsChange("");
    if (!Reached()) return;
    RefreshDefault();
}

void SpoolerWorker::Resume() {
    if (!owner_.DefaultName()) RefreshDefault();
    if (failed_) return;
    // Cleared before the attempt, so a failure from here on is not tried again.
    pendingResume_ = false;
    // DefaultName takes the owner's lock itself, so the lock must not be held here.
    const std::string name = owner_.DefaultName().value_or(std::string());
    if (name.empty()) return;
    std::unique_ptr<zp::spool::Printer> printer = spooler_.OpenPrinter(name, zp::spool::Access::AllAccess);
    PrinterInfo info;
    // Setting the waiting status is how the spooler takes a printer back online.
    if (printer && printer->GetInfo(info) && (info.attributes & zp::spool::kAttributeWorkOffline) != 0)
        printer->SetStatus(zp::spool::kStatusWaiting);
    Reached();
}

void SpoolerWorker::Publish(const std::optional<PrinterInfo>& queue) {
    std::lock_guard guard(owner_.lock_);
    owner_.defaultQueue_ = queue;
}

void SpoolerWorker::FollowQueue(bool watcher) {
    ProcessWords& words = owner_.words_;
    const std::string name = owner_.DefaultName().value_or(std::string());
    // No default printer: nothing to follow, and no watcher.
    if (name.empty()) {
        watcherAwaitsDefault_ = watcher && words.watcherEnabled == 1;
        StopFollowing();
        return;
    }
    if (!watch_ || watched_ != name) {
        watch_.reset();
        printer_ = spooler_.OpenPrinter(name, zp::spool::Access::Default);
        if (!Reached()) return;
        if (printer_) watch_ = printer_->WatchChanges(zp::spool::kChangeDeleteJob);
        if (!Reached()) return;
        if (!watch_) {
            StopFollowing();
            return;
        }
        watched_ = name;
        PrinterInfo info;
        const bool read = printer_->GetInfo(info);
        if (!Reached()) return;
        Publish(read ? std::optional<PrinterInfo>(info) : std::nullopt);
        if (read && std::exchange(tellWaitingJobs_, false) && info.jobCount > 0 && jobsChanged_)
            jobsChanged_(info.jobCount);
    }

    std::uint32_t seen = 0;
    for (int i = 0; i < kNoticesPerCycle && watch_->Signalled(); ++i) {
        std::uint32_t flags = 0;
        bool discarded = false;
        if (!watch_->Next(flags, false, discarded)) break;
        // Information the spooler dropped is asked for again, in full.
        if (discarded && !watch_->Next(flags, true, discarded)) break;
        seen |= flags;
    }
    if (!Reached()) return;
    // Another printer's change may be a new default (a server default set elsewhere).
    if (watch_->TakeOtherPrintersChanged()) defaultDirty_ = true;
    if (seen != 0) {
        PrinterInfo info;
        const bool read = printer_->GetInfo(info);
        if (!Reached()) return;
        Publish(read ? std::optional<PrinterInfo>(info) : std::nullopt);
        if (read && (seen & kJobChanges) != 0 && jobsChanged_) jobsChanged_(info.jobCount);
    }
    if (!watcher) return;
    // A queue that does not print over USB never prints on the switch: its jobs are no
    // reason to claim the switch's printer.
    const std::optional<PrinterInfo> queue = owner_.DefaultQueue();
    const bool usb = queue && zp::spool::PrintsOverUsb(*queue);
    std::int32_t state = 0;
    if (usb && queue->jobCount > 0) state = 1;
    if (usb && seen != 0 && (seen & zp::spool::kChangeDeleteJob) == 0) state = 2;
    words.spoolState = state;
}

void SpoolerWorker::StopFollowing(bool onlyWhileDisabled) {
    {
        std::lock_guard guard(owner_.lock_);
        if (onlyWhileDisabled && owner_.words_.watcherEnabled != 0) return;
    }
    watch_.reset();
    printer_.reset();
    watched_.clear();
    tellWaitingJobs_ = false;
    std::lock_guard guard(owner_.lock_);
    if (onlyWhileDisabled && owner_.words_.watcherEnabled != 0) return;
    const bool wasWatcher = owner_.watcher_;
    owner_.follow_ = false;
    owner_.watcher_ = false;
    if (wasWatcher) {
        owner_.words_.watcherRunning = 0;
        owner_.words_.spoolState = 0;
    }
}
