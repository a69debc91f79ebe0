// What changed between two readings of the switch, as events in words: what
// `zellportctl watch` prints.
#pragma once

#include <string>
#include <vector>

#include "hubctl/ZellportHID.h"

namespace zp::cli {

struct SwitchChange {
    std::string event;   // plug, unplug, kind, switch, assign, release, mark, busy, connect, disconnect
    int port = -1;       // index 0..3, -1 for the switch as a whole
    int pc = 0;          // the computer (1..4) the event names, 0 none
    std::string device;  // what the port holds, in words
    std::string text;    // the whole sentence
};

// Per port in order: plug, kind, switch, assign or release, mark, busy, unplug; then the
// computers connected or gone.
std::vector<SwitchChange> DescribeChanges(const HubFeatures& before, const HubFeatures& after);

}  // namespace zp::cli
