// The simulated computer's looks at its world: a held look is held on the state file
// that all of its backends share.
#pragma once

#include "platform/Looks.h"
#include "sim/StateFile.h"

namespace zp::sim {

class WorldLooks : public Looks {
public:
    explicit WorldLooks(StateFile file) : file_(std::move(file)) {}
    bool Hold() override { return file_.HoldLook(); }
    void Release() override { file_.ReleaseLook(); }

private:
    StateFile file_;
};

}  // namespace zp::sim
