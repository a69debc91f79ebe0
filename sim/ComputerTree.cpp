/*
 * Builds the USB tree that one computer sees from the state of the simulated world. The
 * constructor makes the root hubs, then hands each switch upstream that is cabled to this computer
 * to Attach, which walks the plain hubs on the way and hangs the switch hub at the end.
 * SwitchHubNode and DownstreamNode call each other to fill in ports and cascaded switches. The
 * finished tree is a snapshot, so a changed world needs a new ComputerTree; Find and Signature
 * only walk it.
 */
#include "sim/ComputerTree.h"

#include "sim/PresetCatalog.h"

namespace zp::sim {
namespace {

// Follows the Linux naming: port 3 of "usb1" is "1-3", and port 2 of the hub there is "1-3.2". A
// root hub's name must start with a three-letter prefix, which is cut off here.
std::string ChildName(const UsbNode& parent, int port) {
    if (parent.role == UsbNode::Role::RootHub) return parent.name.substr(3) + "-" + std::to_string(port);
    return parent.name + "." + std::to_string(port);
}

std::unique_ptr<UsbNode> MakeNode(UsbNode::Role role, const Preset& preset, std::string name) {
    auto node = std::make_unique<UsbNode>();
    node->role = role;
    // The node keeps only a pointer, so the preset must outlive the tree; the catalog's presets
    // are static.
    node->preset = &preset;
    node->name = std::move(name);
    node->portCount = preset.hubPorts;
    return node;
}

// Declared early because it and DownstreamNode recurse into each other.
std::unique_ptr<UsbNode> SwitchHubNode(const World& world, int sw, int reader, std::string name, int depth);

std::unique_ptr<UsbNode> DownstreamNode(const World& world, int sw, int port, std::string name, int depth) {
    const DownstreamPort& p = world.switches[sw].ports[port];
    // A cascaded switch takes precedence over a preset name on the same port. It is entered only
    // if one of its upstreams points back at this very port, and the index of that upstream
    // becomes the reader inside it; otherwise the port looks empty.
    if (p.cascade >= 0) {
        const Switch& inner = world.switches[p.cascade];
        for (int u = 0; u < 4; ++u) {
            const Upstream& up = inner.upstream[u];
            if (up.kind == Upstream::Kind::Switch && up.parentSwitch == sw && up.parentPort == port)
                return SwitchHubNode(world, p.cascade, u, std::move(name), depth + 1);
        }
        return nullptr;
    }
    const Preset* preset = FindPreset(p.preset);
    if (!preset) return nullptr;
    auto node = MakeNode(preset->hubPorts ? UsbNode::Role::PlainHub : UsbNode::Role::Device, *preset,
                         std::move(name));
    node->switchIndex = sw;
    node->downstreamPort = port;
    return node;
}

std::unique_ptr<UsbNode> SwitchHubNode(const World& world, int sw, int reader, std::string name, int depth) {
    // Switches cascaded in a ring would otherwise recurse without end.
    if (depth > kMaxCascadeDepth) return nullptr;
    auto hub = MakeNode(UsbNode::Role::SwitchHub, SwitchHubPreset(), std::move(name));
    hub->switchIndex = sw;
    hub->reader = reader;
    // The controller sits on hub port 1, which moves the downstream ports 0..3 to hub ports 2..5.
    auto controller = MakeNode(UsbNode::Role::Controller, ControllerPreset(), ChildName(*hub, 1));
    controller->switchIndex = sw;
    controller->reader = reader;
    hub->children[1] = std::move(controller);
    for (int i = 0; i < 4; ++i) {
        const DownstreamPort& p = world.switches[sw].ports[i];
        // switchedTo counts upstreams from 1 while reader counts from 0, so reader 2 sees just the
        // ports whose switchedTo is 3.
        if (!p.attached() || p.switchedTo != reader + 1) continue;
        if (auto child = DownstreamNode(world, sw, i, ChildName(*hub, i + 2), depth))
            hub->children[i + 2] = std::move(child);
    }
    return hub;
}

// Each step uses the port found in the step before: rootPort 3 with hubs {2} puts a plain hub at
// root port 3 and the switch on port 2 of that hub. A port out of range ends the walk.
void Attach(UsbNode& root, const Upstream& up, const World& world, int sw, int upstreamIndex) {
    UsbNode* at = &root;
    int port = up.rootPort;
    for (int hubPort : up.hubs) {
        if (port < 1 || port > at->portCount) return;
        // Indexing creates an empty slot, which the next line must fill, since FindIn and Describe
        // dereference children unchecked. A plain hub that is already there is shared with the
        // earlier cable.
        std::unique_ptr<UsbNode>& slot = at->children[port];
        if (!slot) slot = MakeNode(UsbNode::Role::PlainHub, PlainHubPreset(), ChildName(*at, port));
        if (slot->role != UsbNode::Role::PlainHub) return;
        at = slot.get();
        port = hubPort;
    }
    // A pulled cable leaves the hubs on this side of it in place.
    if (!up.cable || port < 1 || port > at->portCount || at->children.count(port)) return;
    // The port is filled only when a hub was built, so no null child is stored.
    if (auto hub = SwitchHubNode(world, sw, upstreamIndex, ChildName(*at, port), 0))
        at->children[port] = std::move(hub);
}

const UsbNode* FindIn(const UsbNode& node, std::string_view name) {
    if (node.name == name) return &node;
    for (const auto& [port, child] : node.children)
        if (const UsbNode* found = FindIn(*child, name)) return found;
    return nullptr;
}

// A printer preset on the first port of a switch at "1-3" gives "1-3.2 4617:28929;", with the ids
// in decimal. Nodes without a preset give their name alone.
void Describe(const UsbNode& node, std::string& out) {
    out += node.name;
    if (node.preset) {
        out += ' ';
        out += std::to_string(node.preset->vendorId()) + ":" + std::to_string(node.preset->productId());
    }
    out += ';';
    for (const auto& [port, child] : node.children) Describe(*child, out);
}

}  // namespace

ComputerTree::ComputerTree(const World& world, int pc) {
    const Computer* computer = world.computer(pc);
    if (!computer || !computer->power) return;
    for (std::size_t c = 0; c < computer->controllers.size(); ++c) {
        auto root = std::make_unique<UsbNode>();
        root->role = UsbNode::Role::RootHub;
        root->name = "usb" + std::to_string(c + 1);
        root->portCount = computer->controllers[c];
        roots_.push_back(std::move(root));
    }
    for (std::size_t sw = 0; sw < world.switches.size(); ++sw) {
        for (int k = 0; k < 4; ++k) {
            const Upstream& up = world.switches[sw].upstream[k];
            // Upstreams fed by another switch are skipped here; they are reached through the
            // parent's port in DownstreamNode.
            if (up.kind != Upstream::Kind::Computer || up.pc != pc) continue;
            if (up.controller < 0 || up.controller >= static_cast<int>(roots_.size())) continue;
            Attach(*roots_[up.controller], up, world, static_cast<int>(sw), k);
        }
    }
}

const UsbNode* ComputerTree::Find(std::string_view name) const {
    for (const auto& root : roots_)
        if (const UsbNode* found = FindIn(*root, name)) return found;
    return nullptr;
}

// Covers names and ids only; a change of reader or switch index that leaves those alike does not
// show.
std::string ComputerTree::Signature() const {
    std::string out;
    for (const auto& root : roots_) Describe(*root, out);
    return out;
}

}  // namespace zp::sim
