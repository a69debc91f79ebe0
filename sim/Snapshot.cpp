/*
 * Loads the world, then builds the computer's tree from that same copy.
 */
#include "sim/Snapshot.h"

namespace zp::sim {

std::optional<Snapshot> Snapshot::Take(const StateFile& file, int pc) {
    Snapshot s;
    std::string error;
    if (!file.Load(s.world, error)) return std::nullopt;
    s.tree.emplace(s.world, pc);
    return s;
}

}  // namespace zp::sim
