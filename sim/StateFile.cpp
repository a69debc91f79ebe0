#include "sim/StateFile.h"

#include <sys/stat.h>

#include <limits>

#include <nlohmann/json.hpp>

#include "sim/PrintJobs.h"
#include "sim/WorldFileText.h"
#include "sim/WorldJson.h"
#include "sim/WorldLock.h"

namespace zp::sim {
namespace {

// The largest counter a read accepts.
constexpr std::uint64_t kMaxChangeCounter = std::numeric_limits<long long>::max();

}  // namespace

StateFile::StateFile(std::string path, std::chrono::milliseconds lockTimeout)
    : path_(std::move(path)), lockTimeout_(lockTimeout) {}

bool StateFile::ReadFile(const std::string& file, World& out, std::string& error) const {
    std::string text;
    if (!ReadWorldText(file, text, error)) return false;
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
    if (!ResolveWorldFile(path_, false, file, error)) return false;
    // No lock: the rename shows a reader either the old file or the new one, and a
    // reader waits for nobody (a read during an edit sees the world before it).
    if (!ReadFile(file, out, error)) return false;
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
    return WriteLocked(file, world, error);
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
    return WriteLocked(file, world, error);
}

}  // namespace zp::sim
