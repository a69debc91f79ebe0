// What one computer's USB tree holds: its root hubs, and below them whatever the world
// puts there (plain hubs, the switch hubs it reaches, their controllers and the devices
// on ports switched to it).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sim/UsbNode.h"
#include "sim/World.h"

namespace zp::sim {

class ComputerTree {
public:
    // Empty for a computer that does not exist or is switched off.
    ComputerTree(const World& world, int pc);

    const std::vector<std::unique_ptr<UsbNode>>& roots() const { return roots_; }
    // The node with that name ("usb2", "1-3.2"), or null.
    const UsbNode* Find(std::string_view name) const;
    // Names and ids of every node, in tree order: equal for equal trees.
    std::string Signature() const;

private:
    std::vector<std::unique_ptr<UsbNode>> roots_;
};

}  // namespace zp::sim
