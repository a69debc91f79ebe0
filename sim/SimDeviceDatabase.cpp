/*
 * Answers questions about a device from the computer's current snapshot, taken anew on each call,
 * so an answer follows the world as it stands. The driver key is looked up as a node name in the
 * tree, and the node's preset supplies the answer. A device that is missing or has no driver bound
 * yields nothing, an empty path or 0.
 */
#include "sim/SimDeviceDatabase.h"

#include "sim/HidPath.h"
#include "sim/Snapshot.h"

namespace zp::sim {
namespace {

// The returned node belongs to the snapshot's tree, so callers hold the snapshot for as long as
// they use it.
const UsbNode* BoundDevice(const Snapshot& s, std::string_view driverKey) {
    const UsbNode* node = s.tree->Find(driverKey);
    if (!node || !node->preset || !node->preset->driverBound()) return nullptr;
    return node;
}

}  // namespace

std::optional<std::string> SimDeviceDatabase::DeviceDescription(std::string_view driverKey) {
    std::shared_ptr<const Snapshot> s = Snapshot::Take(file_, pc_);
    const UsbNode* node = s ? BoundDevice(*s, driverKey) : nullptr;
    if (!node) return std::nullopt;
    return node->preset->description;
}

std::string SimDeviceDatabase::InterfacePath(std::string_view driverKey, std::uint16_t vendorId,
                                             std::uint16_t productId, bool controller) {
    std::shared_ptr<const Snapshot> s = Snapshot::Take(file_, pc_);
    const UsbNode* node = s ? BoundDevice(*s, driverKey) : nullptr;
    if (!node || node->preset->reportDescriptor.empty()) return {};
    // Applies only to the controller lookup; the plain HID lookup accepts a controller node too.
    if (controller && node->role != UsbNode::Role::Controller) return {};
    // Both ids must match, so a key whose place now holds another model gives no path.
    if (node->preset->vendorId() != vendorId || node->preset->productId() != productId) return {};
    return MakeHidPath(node->name, node->preset->hidInterface);
}

std::string SimDeviceDatabase::HidInterfacePath(std::string_view driverKey, std::uint16_t vendorId,
                                                std::uint16_t productId) {
    return InterfacePath(driverKey, vendorId, productId, false);
}

std::string SimDeviceDatabase::ControllerInterfacePath(std::string_view driverKey, std::uint16_t vendorId,
                                                       std::uint16_t productId) {
    return InterfacePath(driverKey, vendorId, productId, true);
}

std::uint32_t SimDeviceDatabase::StillImageDeviceType(std::string_view driverKey) {
    std::shared_ptr<const Snapshot> s = Snapshot::Take(file_, pc_);
    const UsbNode* node = s ? BoundDevice(*s, driverKey) : nullptr;
    return node ? node->preset->stillImageType : 0;
}

}  // namespace zp::sim
