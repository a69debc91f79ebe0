/*
 * Answers a hub's questions by finding its node by name in a fresh snapshot on each call, then the
 * child on the port asked about. Connection data and descriptors come from that child's preset. A
 * hub that has gone, or a name that no longer belongs to a hub, gives no answer.
 */
#include "sim/SimHub.h"

#include <algorithm>
#include <cstring>

#include "sim/Snapshot.h"
#include "sim/StringDescriptor.h"

namespace zp::sim {
namespace {

// The hub's node and the node on one of its ports, in a snapshot the caller keeps.
struct PortView {
    // Owns the tree that both pointers point into, so they are valid only while this view lives.
    std::shared_ptr<const Snapshot> snapshot;
    const UsbNode* hub = nullptr;
    const UsbNode* device = nullptr;
};

// Ports count from 1. Port 0 or one past the last leaves device null but still finds the hub,
// which is how NumberOfPorts asks with port 0.
PortView View(const StateFile& file, int pc, const std::string& name, std::uint32_t port) {
    PortView v;
    v.snapshot = Snapshot::Take(file, pc);
    if (!v.snapshot) return v;
    v.hub = v.snapshot->tree->Find(name);
    if (v.hub && !v.hub->isHub()) v.hub = nullptr;
    if (v.hub && port >= 1 && port <= static_cast<std::uint32_t>(v.hub->portCount))
        v.device = v.hub->child(static_cast<int>(port));
    return v;
}

bool PortInRange(const PortView& v, std::uint32_t port) {
    return v.hub && port >= 1 && port <= static_cast<std::uint32_t>(v.hub->portCount);
}

// A short buffer gets the front part and the count says how much: 18 bytes into a buffer of 8 copy
// 8. A longer buffer keeps its remaining bytes untouched.
std::size_t CopyOut(const std::vector<std::uint8_t>& bytes, std::span<std::uint8_t> data) {
    std::size_t n = std::min(bytes.size(), data.size());
    std::copy_n(bytes.begin(), n, data.begin());
    return n;
}

}  // namespace

std::optional<std::uint8_t> SimHub::NumberOfPorts() {
    PortView v = View(file_, pc_, name_, 0);
    if (!v.hub) return std::nullopt;
    return static_cast<std::uint8_t>(v.hub->portCount);
}

std::optional<usb::ConnectionInformation> SimHub::GetConnectionInformation(std::uint32_t port) {
    PortView v = View(file_, pc_, name_, port);
    if (!PortInRange(v, port)) return std::nullopt;
    usb::ConnectionInformation info;
    info.connectionIndex = port;
    // An empty port is a valid answer with no device in it, unlike a port out of range, which
    // gives nullopt.
    if (!v.device) return info;
    usb::ParseDeviceDescriptor(v.device->preset->deviceDescriptor, info.deviceDescriptor);
    info.deviceIsHub = v.device->isHub();
    info.connectionStatus = 1;
    return info;
}

std::optional<std::string> SimHub::ConnectionName(std::uint32_t port) {
    PortView v = View(file_, pc_, name_, port);
    if (!v.device || !v.device->isHub()) return std::nullopt;
    return v.device->name;
}

std::optional<std::string> SimHub::DriverKeyName(std::uint32_t port) {
    PortView v = View(file_, pc_, name_, port);
    // The key is the node's name, which SimDeviceDatabase looks up again in the tree. An empty
    // port and a device without a driver both have none.
    if (!v.device || !v.device->preset->driverBound()) return std::nullopt;
    return v.device->name;
}

std::optional<std::size_t> SimHub::DescriptorRequest(std::uint32_t port, std::uint16_t wValue,
                                                     std::uint16_t wIndex, std::span<std::uint8_t> data) {
    PortView v = View(file_, pc_, name_, port);
    if (!v.device) return std::nullopt;
    const Preset& preset = *v.device->preset;
    // The high byte of wValue is the descriptor type and the low byte its index: 0x0302 asks for
    // string 2, in the language given by wIndex.
    std::uint8_t index = static_cast<std::uint8_t>(wValue & 0xFF);
    switch (wValue >> 8) {
    case 1:
        return CopyOut(preset.deviceDescriptor, data);
    case 2:
        if (index >= preset.configurations.size()) return std::nullopt;
        return CopyOut(preset.configurations[index], data);
    case 3: {
        // String 0 is the list of languages, so wIndex plays no part here.
        if (index == 0) {
            if (preset.languages.empty()) return std::nullopt;
            return CopyOut(LanguageListDescriptor(preset.languages), data);
        }
        auto it = preset.strings.find({wIndex, index});
        if (it == preset.strings.end()) return std::nullopt;  // the device stalls
        return CopyOut(StringDescriptor(it->second), data);
    }
    default:
        return std::nullopt;
    }
}

}  // namespace zp::sim
