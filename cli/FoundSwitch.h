// The switch opened the way the program opens it: the host controllers the program
// asks (usbtopo/HostControllerSearch.h), each root port asked with GetZevirERovStatus,
// the switch hub's port 1 for the controller.
// Both handles are closed when the session ends.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Handle.h"

namespace zp::cli {

class FoundSwitch {
public:
    enum class Outcome { Open, NoSwitch, NoController };

    FoundSwitch();
    ~FoundSwitch();
    FoundSwitch(const FoundSwitch&) = delete;
    FoundSwitch& operator=(const FoundSwitch&) = delete;

    Outcome outcome() const { return outcome_; }
    Handle hub() const { return hub_; }
    Handle controller() const { return controller_; }
    int hostController() const { return hostController_; }
    int rootPort() const { return rootPort_; }
    // For NoController: why the controller did not open, and what to do about it.
    const std::string& controllerProblem() const { return controllerProblem_; }

private:
    void Find();
    void OpenController();

    Outcome outcome_ = Outcome::NoSwitch;
    Handle hub_ = nullptr;
    Handle controller_ = nullptr;
    int hostController_ = -1;
    int rootPort_ = -1;
    std::string controllerProblem_;
};

}  // namespace zp::cli
