// The world's state file: JSON, read without a lock and changed under an exclusive
// one, replaced atomically, with a change counter that every write raises.
// A file that cannot be parsed is refused and never overwritten, and no edit writes a
// file that could not be read back.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sim/World.h"

namespace zp::sim {

struct Snapshot;
struct StateFileIdentity;

class StateFile {
public:
    // How long an edit waits for another writer's lock before it fails.
    static constexpr std::chrono::milliseconds kDefaultLockTimeout{3000};

    explicit StateFile(std::string path, std::chrono::milliseconds lockTimeout = kDefaultLockTimeout);

    const std::string& path() const { return path_; }

    // The world as the file holds it now. A file that is still the one read last time
    // (the same inode, size, modification and change times: every write replaces the
    // file, and any change to it moves its change time) is not parsed again; copies of
    // this object share what was read.
    bool Load(World& out, std::string& error) const;

    // The world and computer pc's tree as the file holds them now; null when it cannot be
    // read. While the file is the one read last time and no print job is under way (a
    // job moves on with the clock), every copy of this object hands out the same one.
    std::shared_ptr<const Snapshot> TakeSnapshot(int pc) const;

    // A look held by the calling thread (platform/Looks.h): until it is released, that
    // thread's snapshots are handed out from the first look at the file, and from a new
    // one after each write through this object or a copy. False, and nothing held, while
    // another thread holds it.
    bool HoldLook() const;
    void ReleaseLook() const;

    // Creates the file; an existing one is kept unless overwrite is set.
    bool Create(const World& world, bool overwrite, std::string& error) const;

    // Reads the world, lets change edit it and writes it back with the counter raised,
    // all under one lock, so concurrent writers lose nothing. When change returns false
    // (with a reason in error) nothing is written.
    using Change = std::function<bool(World&, std::string& error)>;
    bool Update(const Change& change, std::string& error) const;

private:
    bool LoadFrom(const std::string& file, const std::optional<StateFileIdentity>& before, World& out,
                  std::string& error) const;
    bool WriteLocked(const std::string& file, const World& world, std::string& error) const;
    // refused: the whole text was read and is no world, which it stays until the file changes.
    bool ReadFile(const std::string& file, World& out, std::string& error, bool* refused = nullptr) const;
    // After a write: a held look looks at the file again at its next question.
    void LookAgain() const;

    struct ReadCache;

    std::string path_;
    std::chrono::milliseconds lockTimeout_;
    std::shared_ptr<ReadCache> cache_;
};

}  // namespace zp::sim
