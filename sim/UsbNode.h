// One device in a computer's USB tree as the simulator builds it from the world.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "sim/Preset.h"

namespace zp::sim {

struct UsbNode {
    enum class Role { RootHub, PlainHub, SwitchHub, Controller, Device };
    Role role = Role::Device;
    const Preset* preset = nullptr;   // null for a root hub
    std::string name;                 // "usb1" for a root hub, else "1-3.2" style
    int portCount = 0;                // hubs only
    int switchIndex = -1;             // SwitchHub, Controller, and a device on a switch port
    int reader = -1;                  // SwitchHub, Controller: upstream port the computer uses
    int downstreamPort = -1;          // a device on a switch port: its port 0..3
    std::map<int, std::unique_ptr<UsbNode>> children;  // by 1-based port

    bool isHub() const { return role == Role::RootHub || role == Role::PlainHub || role == Role::SwitchHub; }
    const UsbNode* child(int port) const {
        auto it = children.find(port);
        return it == children.end() ? nullptr : it->second.get();
    }
};

}  // namespace zp::sim
