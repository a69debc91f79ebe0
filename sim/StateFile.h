// The world's state file: JSON, read under a shared lock and changed under an
// exclusive one, replaced atomically, with a change counter that every write raises.
// A file that cannot be parsed is refused and never overwritten.
#pragma once

#include <functional>
#include <string>

#include "sim/World.h"

namespace zp::sim {

class StateFile {
public:
    explicit StateFile(std::string path);

    const std::string& path() const { return path_; }

    bool Load(World& out, std::string& error) const;

    // Creates the file; an existing one is kept unless overwrite is set.
    bool Create(const World& world, bool overwrite, std::string& error) const;

    // Reads the world, lets change edit it and writes it back with the counter raised,
    // all under one lock, so concurrent writers lose nothing. When change returns false
    // (with a reason in error) nothing is written.
    using Change = std::function<bool(World&, std::string& error)>;
    bool Update(const Change& change, std::string& error) const;

private:
    bool WriteLocked(const World& world, std::string& error) const;
    bool ReadLocked(World& out, std::string& error) const;

    std::string path_;
};

}  // namespace zp::sim
