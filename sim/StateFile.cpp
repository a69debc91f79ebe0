#include "sim/StateFile.h"

#include <sys/stat.h>

#include <chrono>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/PrintJobs.h"
#include "sim/Snapshot.h"
#include "sim/WorldFileText.h"
#include "sim/WorldJson.h"
#include "sim/WorldFolderWatch.h"
#include "sim/WorldLock.h"

namespace zp::sim {

// Which file a read found: every write replaces the file, and any change to a file moves
// its change time.
struct StateFileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    friend bool operator==(const StateFileIdentity& a, const StateFileIdentity& b) {
        return a.device == b.device && a.inode == b.inode && a.size == b.size &&
               a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec &&
               a.changed.tv_sec == b.changed.tv_sec && a.changed.tv_nsec == b.changed.tv_nsec;
    }
};

namespace {

// The largest counter a read accepts.
constexpr std::uint64_t kMaxChangeCounter = std::numeric_limits<long long>::max();

std::optional<StateFileIdentity> IdentityOf(const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    return StateFileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

std::optional<StateFileIdentity> Identify(const std::string& file) {
    struct stat st;
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    return IdentityOf(st);
}

// The file a read at path would find, with one look at it when the path is no link.
bool Resolve(const std::string& path, std::string& file, std::optional<StateFileIdentity>& identity,
             std::string& error) {
    struct stat seen;
    bool seenValid = false;
    if (!ResolveWorldFile(path, false, file, error, &seen, &seenValid)) return false;
    identity = seenValid ? IdentityOf(seen) : Identify(file);
    return true;
}

bool JobsUnderWay(const World& world) {
    for (const Computer& c : world.computers)
        for (const Printer& p : c.printers)
            if (!p.jobs.empty()) return true;
    return false;
}

}  // namespace

// The world parsed from the file last read, and which file that was.
struct StateFile::ReadCache {
    std::mutex lock;  // the print watcher reads through its own spooler on another thread
    std::optional<StateFileIdentity> read;
    World world;
    // The file last refused for what it holds, and why: parsing it again on every read
    // would cost a window that reads it each tick as much as the first time.
    std::optional<StateFileIdentity> refused;
    std::string refusal;
    // Each computer's snapshot of the world read, while it holds no print job.
    struct KeptSnapshot {
        StateFileIdentity read;
        int pc = 0;
        std::shared_ptr<const Snapshot> snapshot;
    };
    std::vector<KeptSnapshot> snapshots;

    // The world's folder, watched from the first snapshot of a file found there (not
    // behind a link). While nothing has come since a look confirmed which file is there,
    // it is still that file, and the snapshots of it are handed out without a look: a
    // tick asks dozens of questions within a millisecond. A look is trusted for a short
    // while only, for what no watch of the folder sees (a folder above it swapped).
    static constexpr std::chrono::milliseconds kTrustedFor{50};
    std::optional<WorldFolderWatch> folder;
    bool folderTried = false;
    std::uint64_t wakes = 0;  // drains of the watch that found something
    std::optional<StateFileIdentity> confirmed;
    std::uint64_t confirmedAtWakes = 0;
    std::chrono::steady_clock::time_point confirmedAt;

    // A held look: its thread's questions after the first drain take none, until the
    // look is released or something is written here.
    int held = 0;
    std::thread::id heldBy;
    bool drainedWhileHeld = false;

    // With lock held: the kept snapshot for pc, when the file cannot have changed since
    // the last look.
    std::shared_ptr<const Snapshot> Unchanged(int pc) {
        if (!folder || folder->gone()) return nullptr;
        const bool holding = held > 0 && heldBy == std::this_thread::get_id();
        if (!holding || !drainedWhileHeld) {
            if (folder->Drain()) ++wakes;
            drainedWhileHeld = holding;
        }
        if (folder->gone() || !confirmed || confirmedAtWakes != wakes ||
            std::chrono::steady_clock::now() - confirmedAt > kTrustedFor)
            return nullptr;
        for (const KeptSnapshot& kept : snapshots)
            if (kept.pc == pc && kept.read == *confirmed) return kept.snapshot;
        return nullptr;
    }
    // With lock held: a look that began after the drain that counted wakesBefore found
    // seen at the path itself. Trusted only when nothing has come since that drain.
    void Confirm(const std::string& path, const StateFileIdentity& seen, std::uint64_t wakesBefore) {
        if (!folderTried) {
            folderTried = true;
            folder.emplace(path, true);
            if (folder->fd() < 0) folder.reset();
            return;  // what came before the watch began is unknown
        }
        if (!folder || folder->gone() || wakes != wakesBefore) return;
        confirmed = seen;
        confirmedAtWakes = wakesBefore;
        confirmedAt = std::chrono::steady_clock::now();
    }
};

StateFile::StateFile(std::string path, std::chrono::milliseconds lockTimeout)
    : path_(std::move(path)), lockTimeout_(lockTimeout), cache_(std::make_shared<ReadCache>()) {}

bool StateFile::HoldLook() const {
    std::lock_guard guard(cache_->lock);
    if (cache_->held > 0 && cache_->heldBy != std::this_thread::get_id()) return false;
    if (cache_->held++ == 0) {
        cache_->heldBy = std::this_thread::get_id();
        cache_->drainedWhileHeld = false;
    }
    return true;
}

void StateFile::ReleaseLook() const {
    std::lock_guard guard(cache_->lock);
    if (cache_->held > 0) --cache_->held;
}

void StateFile::LookAgain() const {
    std::lock_guard guard(cache_->lock);
    cache_->drainedWhileHeld = false;
}

bool StateFile::ReadFile(const std::string& file, World& out, std::string& error, bool* refused) const {
    std::string text;
    if (!ReadWorldText(file, text, error)) return false;
    if (refused) *refused = true;
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    std::string reason;
    if (document.is_discarded())
        reason = "it is not JSON";
    else if (WorldFromJson(document, out, reason))
        return true;
    error = "world file '" + path_ + "' is not a valid world (" + reason + "); it was left as it is";
    return false;
}

bool StateFile::WriteLocked(const std::string& file, const World& world, std::string& error) const {
    const std::string refused = "; the edit was refused and world file '" + path_ + "' was left as it is";
    nlohmann::json document = WorldToJson(world);
    // What is written must be what the next read accepts, or every command after it fails.
    World readBack;
    std::string reason;
    if (!WorldFromJson(document, readBack, reason)) {
        error = "the world would not read back (" + reason + ")" + refused;
        return false;
    }
    std::string text;
    try {
        text = document.dump(2) + "\n";
    } catch (const nlohmann::json::exception&) {
        // Only text that is not UTF-8 (a document name from the command line) gets here.
        error = "cannot store text that is not UTF-8 in world file '" + path_ + "'; it was left as it is";
        return false;
    }
    if (text.size() > kMaxWorldFileBytes) {
        error = "the world would grow to " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(kMaxWorldFileBytes >> 20) + " MiB a world file may hold" + refused;
        return false;
    }
    return WriteWorldText(file, text, error);
}

bool StateFile::Load(World& out, std::string& error) const {
    std::string file;
    std::optional<StateFileIdentity> before;
    // No lock: the rename shows a reader either the old file or the new one, and a
    // reader waits for nobody (a read during an edit sees the world before it).
    if (!Resolve(path_, file, before, error)) return false;
    return LoadFrom(file, before, out, error);
}

std::shared_ptr<const Snapshot> StateFile::TakeSnapshot(int pc) const {
    std::uint64_t wakes = 0;
    {
        std::lock_guard guard(cache_->lock);
        if (std::shared_ptr<const Snapshot> kept = cache_->Unchanged(pc)) return kept;
        wakes = cache_->wakes;
    }
    std::string file;
    std::string error;
    std::optional<StateFileIdentity> before;
    if (!Resolve(path_, file, before, error)) return nullptr;
    if (before) {
        std::lock_guard guard(cache_->lock);
        if (file == path_) cache_->Confirm(path_, *before, wakes);
        for (const ReadCache::KeptSnapshot& kept : cache_->snapshots)
            if (kept.pc == pc && kept.read == *before) return kept.snapshot;
    }
    auto snapshot = std::make_shared<Snapshot>();
    if (!LoadFrom(file, before, snapshot->world, error)) return nullptr;
    snapshot->tree.emplace(snapshot->world, pc);
    if (before && !JobsUnderWay(snapshot->world)) {
        std::lock_guard guard(cache_->lock);
        // Kept only for the file the world came from.
        if (cache_->read == before) {
            std::erase_if(cache_->snapshots, [&](const ReadCache::KeptSnapshot& kept) {
                return kept.pc == pc || !(kept.read == *before);
            });
            cache_->snapshots.push_back({*before, pc, snapshot});
        }
    }
    return snapshot;
}

bool StateFile::LoadFrom(const std::string& file, const std::optional<StateFileIdentity>& before, World& out,
                         std::string& error) const {
    {
        std::lock_guard guard(cache_->lock);
        if (before && cache_->read == before) {
            out = cache_->world;
            SettlePrintJobs(out, PrintClockMs());
            return true;
        }
        if (before && cache_->refused == before) {
            error = cache_->refusal;
            return false;
        }
    }
    bool refused = false;
    if (!ReadFile(file, out, error, &refused)) {
        if (refused && before && Identify(file) == before) {
            std::lock_guard guard(cache_->lock);
            cache_->refused = before;
            cache_->refusal = error;
        }
        return false;
    }
    // Kept only when the file did not change while it was read.
    if (before && Identify(file) == before) {
        std::lock_guard guard(cache_->lock);
        cache_->world = out;
        cache_->read = before;
    }
    SettlePrintJobs(out, PrintClockMs());
    return true;
}

bool StateFile::Create(const World& world, bool overwrite, std::string& error) const {
    std::string file;
    if (!ResolveWorldFile(path_, true, file, error)) return false;
    WorldLock lock(file, lockTimeout_);
    if (!lock.failure().empty()) {
        error = lock.failure();
        return false;
    }
    struct stat st;
    if (!overwrite && ::lstat(path_.c_str(), &st) == 0) {
        error = "world file '" + path_ + "' already exists (use --force to replace it)";
        return false;
    }
    const bool written = WriteLocked(file, world, error);
    LookAgain();
    return written;
}

bool StateFile::Update(const Change& change, std::string& error) const {
    std::string file;
    if (!ResolveWorldFile(path_, true, file, error)) return false;
    WorldLock lock(file, lockTimeout_);
    if (!lock.failure().empty()) {
        error = lock.failure();
        return false;
    }
    World world;
    if (!ReadFile(file, world, error)) return false;
    SettlePrintJobs(world, PrintClockMs());
    if (!change(world, error)) return false;
    // A change that lets a job print stores its start.
    SettlePrintJobs(world, PrintClockMs());
    if (world.changeCounter >= kMaxChangeCounter) {
        error = "the change counter of world file '" + path_ +
                "' is at its largest; the edit was refused and the file was left as it is "
                "(start a new world with: zellport-sim new --force)";
        return false;
    }
    ++world.changeCounter;
    const bool written = WriteLocked(file, world, error);
    // Its own write is in the folder's events: a held look drains them at the next question.
    LookAgain();
    return written;
}

}  // namespace zp::sim
