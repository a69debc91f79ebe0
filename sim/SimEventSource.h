// Tells one simulated computer that its USB tree changed. It watches the state file's
// folder with inotify (the file is replaced by rename) and compares the computer's tree
// with the one it last saw, so a change elsewhere in the world raises no event.
#pragma once

#include <string>

#include "platform/DeviceEvents.h"
#include "sim/StateFile.h"
#include "sim/WorldFolderWatch.h"

namespace zp::sim {

class SimEventSource : public DeviceEventSource {
public:
    SimEventSource(StateFile file, int pc);

    int NotifyDescriptor() const override { return watch_.fd(); }
    bool ChangePending() override;

private:
    std::string CurrentSignature() const;

    StateFile file_;
    int pc_;
    WorldFolderWatch watch_;
    std::string lastSignature_;
};

}  // namespace zp::sim
