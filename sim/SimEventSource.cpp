/*
 * Reports that one computer's tree changed by comparing signatures; the new one is stored, so a
 * change is reported once.
 */
#include "sim/SimEventSource.h"

#include "sim/Snapshot.h"

namespace zp::sim {

SimEventSource::SimEventSource(StateFile file, int pc) : file_(std::move(file)), pc_(pc), watch_(file_.path()) {
    lastSignature_ = CurrentSignature();
}

std::string SimEventSource::CurrentSignature() const {
    std::shared_ptr<const Snapshot> s = Snapshot::Take(file_, pc_);
    return s ? s->tree->Signature() : std::string();
}

bool SimEventSource::ChangePending() {
    // Drained before the look, so that a write after it leaves the descriptor readable.
    watch_.Drain();
    std::string now = CurrentSignature();
    if (now == lastSignature_) return false;
    lastSignature_ = std::move(now);
    return true;
}

}  // namespace zp::sim
