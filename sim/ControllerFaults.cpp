/*
 * Decides whether a simulated controller call fails, first by a counted fault and then by a random
 * rate. FaultOf picks the setting for the kind of call, and FaultStrikes uses up counted faults
 * through the state file.
 */
#include "sim/ControllerFaults.h"

namespace zp::sim {

FaultSetting& FaultOf(Switch& sw, FaultKind kind) {
    switch (kind) {
    case FaultKind::Read: return sw.faults.read;
    case FaultKind::Write: return sw.faults.write;
    case FaultKind::Open: break;
    }
    return sw.faults.open;
}

const FaultSetting& FaultOf(const Switch& sw, FaultKind kind) {
    // The cast only reuses the lookup above; the result is const again and nothing is written.
    return FaultOf(const_cast<Switch&>(sw), kind);
}

bool FaultStrikes(const StateFile& file, const World& world, int sw, FaultKind kind, std::mt19937& random) {
    if (sw < 0 || sw >= static_cast<int>(world.switches.size())) return false;
    const FaultSetting& seen = FaultOf(world.switches[sw], kind);
    if (seen.next > 0) {
        bool struck = false;
        std::string error;
        // Another computer may have used the last one up meanwhile: decide under the lock.
        file.Update(
            [&](World& w, std::string&) {
                // The world passed in here may have fewer switches than the one read earlier.
                if (sw >= static_cast<int>(w.switches.size())) return false;
                FaultSetting& f = FaultOf(w.switches[sw], kind);
                if (f.next == 0) return false;
                --f.next;
                struck = true;
                return true;
            },
            error);
        if (struck) return true;
    }
    if (seen.rate <= 0.0) return false;
    // The draw lies in [0, 1), so a rate of 1.0 strikes on every call.
    return std::uniform_real_distribution<double>(0.0, 1.0)(random) < seen.rate;
}

}  // namespace zp::sim
