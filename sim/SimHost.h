// The host controllers and hubs of one simulated computer.
#pragma once

#include "platform/usb/Host.h"
#include "sim/StateFile.h"

namespace zp::sim {

class SimHost : public usb::Host {
public:
    SimHost(StateFile file, int pc) : file_(std::move(file)), pc_(pc) {}

    Handle OpenHostController(int index) override;
    Handle OpenHub(std::string_view name) override;
    // The world's change counter: every tree of it comes from the world file alone.
    std::optional<usb::TreeVersion> Version() override;

private:
    StateFile file_;
    int pc_;
};

}  // namespace zp::sim
