// The world and one computer's tree as they stand in the state file right now. The
// simulated backends take one for every question, as a real kernel answers from the
// live bus: the file is looked at every time, and only while it is the same file (and
// no print job moves on with the clock) is the same snapshot handed out again.
#pragma once

#include <memory>
#include <optional>

#include "sim/ComputerTree.h"
#include "sim/StateFile.h"

namespace zp::sim {

struct Snapshot {
    World world;
    std::optional<ComputerTree> tree;

    // Null when the state file cannot be read: that computer then sees nothing.
    static std::shared_ptr<const Snapshot> Take(const StateFile& file, int pc);
};

}  // namespace zp::sim
