/*
 * Opens root controllers by index and hubs by name, checking each against the current tree. The
 * handles carry names rather than nodes, so they do not depend on the snapshot used to open them.
 */
#include "sim/SimHost.h"

#include <memory>

#include "sim/SimHostController.h"
#include "sim/SimHub.h"
#include "sim/Snapshot.h"

namespace zp::sim {

Handle SimHost::OpenHostController(int index) {
    std::shared_ptr<const Snapshot> s = Snapshot::Take(file_, pc_);
    // Indexes follow the order of the roots; one past the last gives null, as does a missing
    // snapshot.
    if (!s || index < 0 || index >= static_cast<int>(s->tree->roots().size())) return nullptr;
    return RegisterHandle(std::make_unique<SimHostController>(s->tree->roots()[index]->name));
}

std::optional<usb::TreeVersion> SimHost::Version() {
    const std::shared_ptr<const Snapshot> s = Snapshot::Take(file_, pc_);
    if (!s) return std::nullopt;
    return usb::TreeVersion{s->world.changeCounter, 0};
}

Handle SimHost::OpenHub(std::string_view name) {
    std::shared_ptr<const Snapshot> s = Snapshot::Take(file_, pc_);
    if (!s) return nullptr;
    const UsbNode* node = s->tree->Find(name);
    if (!node || !node->isHub()) return nullptr;
    return RegisterHandle(std::make_unique<SimHub>(file_, pc_, std::string(name)));
}

}  // namespace zp::sim
