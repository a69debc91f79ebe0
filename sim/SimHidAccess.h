// Opens the simulated HID interfaces of one computer by the paths its device database
// hands out.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <random>

#include "platform/hid/Access.h"
#include "sim/StateFile.h"

namespace zp::sim {

class SimHidAccess : public hid::Access {
public:
    SimHidAccess(StateFile file, int pc);
    Handle Open(std::string_view path) override;

    // Feature reports accepted by this computer's controllers that changed nothing (the
    // tick's probe, a value written again): they leave the world file as it is, so they
    // are counted here instead of in its change counter.
    std::uint64_t unchangedWrites() const { return unchangedWrites_->load(); }

private:
    StateFile file_;
    int pc_;
    std::mt19937 random_;
    // Shared with the opened devices, which may outlive this object's callers' interest.
    std::shared_ptr<std::atomic<std::uint64_t>> unchangedWrites_ = std::make_shared<std::atomic<std::uint64_t>>(0);
};

}  // namespace zp::sim
