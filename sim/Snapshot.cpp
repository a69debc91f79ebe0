/*
 * Passes snapshot requests to the state file, whose copies share one cache.
 */
#include "sim/Snapshot.h"

namespace zp::sim {

std::shared_ptr<const Snapshot> Snapshot::Take(const StateFile& file, int pc) { return file.TakeSnapshot(pc); }

}  // namespace zp::sim
