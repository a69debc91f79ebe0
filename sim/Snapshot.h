// The world and one computer's tree as they stand in the state file right now. The
// simulated backends take one for every question, as a real kernel answers from the
// live bus: nothing is cached between calls.
#pragma once

#include <optional>

#include "sim/ComputerTree.h"
#include "sim/StateFile.h"

namespace zp::sim {

struct Snapshot {
    World world;
    std::optional<ComputerTree> tree;

    // Empty when the state file cannot be read: that computer then sees nothing.
    static std::optional<Snapshot> Take(const StateFile& file, int pc);
};

}  // namespace zp::sim
