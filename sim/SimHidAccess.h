// Opens the simulated HID interfaces of one computer by the paths its device database
// hands out.
#pragma once

#include <random>

#include "platform/hid/Access.h"
#include "sim/StateFile.h"

namespace zp::sim {

class SimHidAccess : public hid::Access {
public:
    SimHidAccess(StateFile file, int pc);
    Handle Open(std::string_view path) override;

private:
    StateFile file_;
    int pc_;
    std::mt19937 random_;
};

}  // namespace zp::sim
