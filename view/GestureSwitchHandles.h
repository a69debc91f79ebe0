// The switch, open for one user action: this computer's backends in force, the switch
// hub and its controller found afresh, both closed when the session ends.
#pragma once

#include "app/CSwitchApp.h"
#include "platform/Backends.h"
#include "platform/Handle.h"

class GestureSwitchHandles {
public:
    // secondTry: the controller is asked for again once when the first attempt fails.
    explicit GestureSwitchHandles(CSwitchApp& app, bool secondTry = false);
    ~GestureSwitchHandles();
    GestureSwitchHandles(const GestureSwitchHandles&) = delete;
    GestureSwitchHandles& operator=(const GestureSwitchHandles&) = delete;

    // Both handles are there.
    bool IsOpen() const { return hub_ != nullptr && controller_ != nullptr; }
    zp::Handle controller() const { return controller_; }
    zp::Handle hub() const { return hub_; }

private:
    zp::ScopedBackends scope_;
    zp::Handle hub_ = nullptr;
    zp::Handle controller_ = nullptr;
};
