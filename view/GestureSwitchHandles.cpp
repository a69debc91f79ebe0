#include "view/GestureSwitchHandles.h"

GestureSwitchHandles::GestureSwitchHandles(CSwitchApp& app, bool secondTry) : scope_(app.EnterBackends()) {
    hub_ = app.OpenSwitch();
    if (hub_ == nullptr) return;
    controller_ = app.OpenSwitchHID(hub_);
    if (controller_ == nullptr && secondTry) controller_ = app.OpenSwitchHID(hub_);
}

// The controller first, then the hub it was found on.
GestureSwitchHandles::~GestureSwitchHandles() {
    if (controller_ != nullptr) zp::CloseHandle(controller_);
    if (hub_ != nullptr) zp::CloseHandle(hub_);
}
