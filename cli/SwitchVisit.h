// One visit to the switch, the way every subcommand makes it: the simulator's world
// checked, the switch found and its controller opened as the program does, the nine
// values read once, the caller's work done while both handles are open, both closed.
#pragma once

#include <functional>
#include <string>

#include "cli/CtlCommand.h"
#include "hubctl/ZellportHID.h"
#include "platform/Handle.h"

namespace zp::cli {

struct OpenSwitch {
    Handle hub = nullptr;
    Handle controller = nullptr;
    HubFeatures values{};
    int hostController = -1;
    int rootPort = -1;
};

using SwitchWork = std::function<int(const OpenSwitch&)>;

// Returns work's exit code. When the switch cannot be reached, work is not called, the
// failure's exit code comes back and problem says why in one line.
int VisitSwitch(const WorldCheck& worldUsable, const SwitchWork& work, std::string& problem);

// VisitSwitch with the problem printed as zellportctl's error line.
int VisitSwitch(const WorldCheck& worldUsable, const SwitchWork& work, std::ostream& err);

}  // namespace zp::cli
