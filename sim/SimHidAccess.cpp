/*
 * Turns an interface path into a device handle by finding the named node in the computer's current
 * tree; failure at any step gives null. The handle gets the device's name, not its node, and
 * shares this object's counter of unchanged writes.
 */
#include "sim/SimHidAccess.h"

#include <memory>

#include "sim/ControllerFaults.h"
#include "sim/HidPath.h"
#include "sim/SimHidDevice.h"
#include "sim/Snapshot.h"

namespace zp::sim {

SimHidAccess::SimHidAccess(StateFile file, int pc)
    : file_(std::move(file)), pc_(pc), random_(std::random_device{}()) {}

Handle SimHidAccess::Open(std::string_view path) {
    std::optional<HidPath> parsed = ParseHidPath(path);
    if (!parsed) return nullptr;
    std::shared_ptr<const Snapshot> s = Snapshot::Take(file_, pc_);
    const UsbNode* node = s ? s->tree->Find(parsed->deviceName) : nullptr;
    if (!node || !node->preset || node->preset->reportDescriptor.empty() ||
        node->preset->hidInterface != parsed->interfaceNumber)
        return nullptr;
    // Asked last, because a "next N" fault is used up by the call: a path that leads nowhere must
    // not consume one.
    if (node->role == UsbNode::Role::Controller &&
        FaultStrikes(file_, s->world, node->switchIndex, FaultKind::Open, random_))
        return nullptr;
    // Seeded from this access's draws: the system's random source is slow to ask on every open.
    return RegisterHandle(std::make_unique<SimHidDevice>(file_, pc_, parsed->deviceName, std::uint32_t(random_()),
                                                         unchangedWrites_));
}

}  // namespace zp::sim
