/*
 * Serves a computer's print queues from the world file. Listing and opening load a copy of the
 * world, while edits go through the state file's Update and find the printer again inside it, so a
 * handle needs only the printer's name. A change watch keeps the last queue state it reported and
 * compares it with the current snapshot; Signalled only compares, and Next turns the difference
 * into flags and moves the kept state on.
 */
#include "sim/SimSpooler.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "sim/Snapshot.h"
#include "sim/WorldFolderWatch.h"

namespace zp::sim {
namespace {

// Inside the spooler's classes "Printer" is the spooler's opened printer.
using WorldPrinter = zp::sim::Printer;

// The two flags isDefault and workOffline are what counts: their bits are cleared from the stored
// attributes first, so a stale bit there cannot contradict them.
spool::PrinterInfo InfoOf(const Printer& p) {
    spool::PrinterInfo info;
    info.name = p.name;
    info.driver = p.driver;
    info.port = p.port;
    info.attributes = p.attributes & ~(spool::kAttributeDefault | spool::kAttributeWorkOffline);
    if (p.isDefault) info.attributes |= spool::kAttributeDefault;
    if (p.workOffline) info.attributes |= spool::kAttributeWorkOffline;
    info.jobCount = static_cast<std::int32_t>(p.jobs.size());
    return info;
}

const Computer* ComputerIn(const World& world, int pc) { return world.computer(pc); }

// The pointer leads into the world passed in and is good only while that copy lives and its
// printer list is unchanged.
Printer* PrinterIn(World& world, int pc, const std::string& name) {
    Computer* c = world.computer(pc);
    if (!c) return nullptr;
    for (Printer& p : c->printers)
        if (p.name == name) return &p;
    return nullptr;
}

// Clears the flag on every other printer, which keeps at most one default per computer. A name
// that matches none would leave no default, so callers make sure the printer exists.
void MakeDefault(Computer& c, const std::string& name) {
    for (Printer& p : c.printers) p.isDefault = p.name == name;
}

// The job ids and the printer's own state: what a change notification compares.
struct QueueState {
    bool found = false;
    std::vector<std::uint32_t> jobs;
    std::uint32_t attributes = 0;
    bool operator==(const QueueState&) const = default;
};

// Looked at every cycle of the spooler thread: from the shared snapshot, not a copy of the world.
QueueState QueueOf(const StateFile& file, int pc, const std::string& name) {
    QueueState q;
    const std::shared_ptr<const Snapshot> s = Snapshot::Take(file, pc);
    const Computer* c = s ? s->world.computer(pc) : nullptr;
    if (!c) return q;
    const auto at = std::find_if(c->printers.begin(), c->printers.end(),
                                 [&](const WorldPrinter& printer) { return printer.name == name; });
    if (at == c->printers.end()) return q;
    const WorldPrinter* p = &*at;
    q.found = true;
    for (const PrintJob& j : p->jobs) q.jobs.push_back(j.id);
    // Taken through InfoOf, so that a changed default or offline flag counts as a change as well
    // as the stored attributes.
    q.attributes = InfoOf(*p).attributes;
    return q;
}

class SimChangeWatch final : public spool::ChangeWatch {
public:
    // The members are initialised in the order they are declared: file_ and name_ come first
    // because the others are built from them, and folder_ comes before seen_ so that a write after
    // the first look is not missed.
    SimChangeWatch(StateFile file, int pc, std::string name)
        : file_(std::move(file)), pc_(pc), name_(std::move(name)), folder_(file_.path()),
          linked_(IsLink(file_.path())), seen_(QueueOf(file_, pc_, name_)) {}

    // What comes only by time (a job printing to its end) and a world behind a link
    // (its folder is elsewhere) are looked at every cycle; anything else changes only by
    // a write in the world's folder.
    int ReadyDescriptor() override { return linked_ || !seen_.jobs.empty() ? -1 : folder_.fd(); }
    std::chrono::milliseconds QuietLimit() override { return kQuietLimit; }

    bool Signalled() override {
        // Taken before the look, so that a write after it wakes the thread again.
        folder_.Drain();
        // Leaves seen_ alone, so the answer stays true until Next has taken the change in.
        return !(QueueOf(file_, pc_, name_) == seen_);
    }

    bool Next(std::uint32_t& changeFlags, bool, bool& discarded) override {
        discarded = false;
        QueueState now = QueueOf(file_, pc_, name_);
        // A printer that has gone ends the call without flags, and seen_ keeps its old state.
        if (!now.found) return false;
        changeFlags = 0;
        // Jobs are compared by id in both directions, so one call can report both kinds: from jobs
        // 3 and 4 to jobs 4 and 5, job 3 was deleted and job 5 added.
        for (std::uint32_t id : seen_.jobs)
            if (std::find(now.jobs.begin(), now.jobs.end(), id) == now.jobs.end()) changeFlags |= spool::kChangeDeleteJob;
        for (std::uint32_t id : now.jobs)
            if (std::find(seen_.jobs.begin(), seen_.jobs.end(), id) == seen_.jobs.end()) changeFlags |= spool::kChangeAddJob;
        if (now.attributes != seen_.attributes) changeFlags |= spool::kChangePrinter;
        // The new state becomes the base for the next comparison; without this the same change
        // would be reported again.
        seen_ = std::move(now);
        return true;
    }

private:
    static constexpr std::chrono::milliseconds kQuietLimit{60000};
    static bool IsLink(const std::string& path) {
        struct stat st;
        // lstat looks at the link itself, where stat would follow it and never see one. A path
        // that cannot be examined counts as no link.
        return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    }

    StateFile file_;
    int pc_;
    std::string name_;
    WorldFolderWatch folder_;
    bool linked_;
    QueueState seen_;
};

class SimPrinter final : public spool::Printer {
public:
    SimPrinter(StateFile file, int pc, std::string name) : file_(std::move(file)), pc_(pc), name_(std::move(name)) {}

    bool GetInfo(spool::PrinterInfo& info) override {
        World world;
        std::string error;
        if (!file_.Load(world, error)) return false;
        // Looked up on each call, so a printer removed since it was opened makes the call fail.
        WorldPrinter* p = PrinterIn(world, pc_, name_);
        if (!p) return false;
        info = InfoOf(*p);
        return true;
    }

    // The default bit makes the printer the computer's default, as it does on the
    // systems where the default is a printer attribute.
    bool SetAttributes(std::uint32_t attributes) override {
        return Edit([&](Computer& c, WorldPrinter& p) {
            // The inverse of InfoOf: the two bits go into their own flags and the rest is stored
            // as given.
            p.attributes = attributes & ~(spool::kAttributeDefault | spool::kAttributeWorkOffline);
            p.workOffline = (attributes & spool::kAttributeWorkOffline) != 0;
            if ((attributes & spool::kAttributeDefault) != 0) {
                MakeDefault(c, p.name);
            } else {
                // No other printer takes over, so clearing the bit on the default printer leaves
                // the computer without one.
                p.isDefault = false;
            }
        });
    }

    bool SetStatus(std::uint32_t status) override {
        return Edit([&](Computer&, WorldPrinter& p) {
            // Only this status has an effect, bringing the queue back online; another value
            // changes nothing, yet still goes through Edit and its check that the printer exists.
            if (status == spool::kStatusWaiting) p.workOffline = false;
        });
    }

    // The filter argument is ignored: the watch reports added and deleted jobs and attribute
    // changes whatever was asked for.
    std::unique_ptr<spool::ChangeWatch> WatchChanges(std::uint32_t) override {
        if (!QueueOf(file_, pc_, name_).found) return nullptr;
        return std::make_unique<SimChangeWatch>(file_, pc_, name_);
    }

private:
    template <class F>
    bool Edit(F change) {
        std::string error;
        return file_.Update(
            [&](World& world, std::string& why) {
                // Found in the world that Update hands over, since a pointer from an earlier load
                // would edit a different copy.
                Computer* c = world.computer(pc_);
                WorldPrinter* p = PrinterIn(world, pc_, name_);
                if (!c || !p) {
                    why = "no printer '" + name_ + "'";
                    return false;
                }
                change(*c, *p);
                return true;
            },
            error);
    }

    StateFile file_;
    int pc_;
    std::string name_;
};

}  // namespace

SimSpooler::SimSpooler(StateFile file, int pc) : file_(std::move(file)), pc_(pc) {}

bool SimSpooler::GetDefaultPrinterName(std::string& name) {
    std::vector<spool::PrinterInfo> printers;
    // A computer without a default printer enumerates successfully with an empty list, so both
    // conditions are needed.
    if (!EnumPrinters(spool::EnumScope::Default, printers) || printers.empty()) return false;
    name = printers.front().name;
    return true;
}

bool SimSpooler::SetDefaultPrinterName(const std::string& name) {
    std::string error;
    return file_.Update(
        [&](World& world, std::string& why) {
            Computer* c = world.computer(pc_);
            // Checked before MakeDefault, which would otherwise clear the present default for an
            // unknown name.
            if (!c || !PrinterIn(world, pc_, name)) {
                why = "no printer '" + name + "'";
                return false;
            }
            MakeDefault(*c, name);
            return true;
        },
        error);
}

bool SimSpooler::EnumPrinters(spool::EnumScope scope, std::vector<spool::PrinterInfo>& printers) {
    // Cleared before anything can fail, so a failed call leaves an empty list and not the caller's
    // old entries.
    printers.clear();
    World world;
    std::string error;
    if (!file_.Load(world, error)) return false;
    const Computer* c = ComputerIn(world, pc_);
    if (!c) return false;
    for (const Printer& p : c->printers) {
        // The Default scope gives at most one entry, the first printer marked default; any other
        // scope lists all of them.
        if (scope == spool::EnumScope::Default && !p.isDefault) continue;
        printers.push_back(InfoOf(p));
        if (scope == spool::EnumScope::Default) break;
    }
    return true;
}

std::unique_ptr<spool::Printer> SimSpooler::OpenPrinter(const std::string& name, spool::Access) {
    World world;
    std::string error;
    // The loaded world serves only to check that the printer exists; the requested access is not
    // looked at.
    if (!file_.Load(world, error) || !PrinterIn(world, pc_, name)) return nullptr;
    return std::make_unique<SimPrinter>(file_, pc_, name);
}

// Only counts the calls; the world is not touched.
void SimSpooler::AnnounceSettingsChange(const std::string&) { ++announcements_; }

}  // namespace zp::sim
