#include "sim/SimHidDevice.h"

#include "sim/ControllerFaults.h"
#include "sim/Firmware.h"
#include "sim/Snapshot.h"

namespace zp::sim {
namespace {

// The controller node at this device's place, or null once it has gone (the handle of
// an unplugged device fails every call, as a removed hidraw node does).
const UsbNode* Controller(const Snapshot& s, const std::string& name) {
    const UsbNode* node = s.tree->Find(name);
    return node && node->role == UsbNode::Role::Controller ? node : nullptr;
}

}  // namespace

SimHidDevice::SimHidDevice(const StateFile& file, int pc, std::string deviceName, std::uint32_t seed,
                           std::shared_ptr<std::atomic<std::uint64_t>> unchangedWrites)
    : file_(file), pc_(pc), deviceName_(std::move(deviceName)), random_(seed),
      unchangedWrites_(std::move(unchangedWrites)) {}

bool SimHidDevice::GetAttributes(hid::Attributes& out) {
    std::shared_ptr<const Snapshot> s = Snapshot::Take(file_, pc_);
    const UsbNode* node = s ? s->tree->Find(deviceName_) : nullptr;
    if (!node || !node->preset) return false;
    const std::vector<std::uint8_t>& d = node->preset->deviceDescriptor;
    out.vendorId = node->preset->vendorId();
    out.productId = node->preset->productId();
    out.versionNumber = static_cast<std::uint16_t>(d[12] | d[13] << 8);
    return true;
}

bool SimHidDevice::GetReportDescriptor(std::vector<std::uint8_t>& out) {
    std::shared_ptr<const Snapshot> s = Snapshot::Take(file_, pc_);
    const UsbNode* node = s ? s->tree->Find(deviceName_) : nullptr;
    if (!node || !node->preset || node->preset->reportDescriptor.empty()) return false;
    out = node->preset->reportDescriptor;
    return true;
}

bool SimHidDevice::GetFeature(std::span<std::uint8_t> report) {
    std::shared_ptr<const Snapshot> s = Snapshot::Take(file_, pc_);
    const UsbNode* node = s ? Controller(*s, deviceName_) : nullptr;
    if (!node || report.empty()) return false;
    if (FaultStrikes(file_, s->world, node->switchIndex, FaultKind::Read, random_)) return false;
    return ReadFeatureReport(s->world, node->switchIndex, node->reader, report);
}

bool SimHidDevice::SetFeature(std::span<const std::uint8_t> report) {
    std::shared_ptr<const Snapshot> s = Snapshot::Take(file_, pc_);
    const UsbNode* node = s ? Controller(*s, deviceName_) : nullptr;
    if (!node || report.empty()) return false;
    if (FaultStrikes(file_, s->world, node->switchIndex, FaultKind::Write, random_)) return false;
    // A write that leaves the world as it is (the tick's probe, a value written again)
    // takes effect at the moment of that read; rewriting, syncing and re-reading the
    // whole file for it would be the simulator's main cost while nothing happens.
    World written = s->world;
    if (!WriteFeatureReport(written, node->switchIndex, report)) return false;
    if (written == s->world) {
        ++*unchangedWrites_;
        return true;
    }
    bool accepted = false;
    std::string error;
    file_.Update(
        [&](World& w, std::string&) {
            // Decide on the world as it stands under the lock, not on the earlier read.
            ComputerTree tree(w, pc_);
            const UsbNode* now = tree.Find(deviceName_);
            if (!now || now->role != UsbNode::Role::Controller) return false;
            accepted = WriteFeatureReport(w, now->switchIndex, report);
            return accepted;
        },
        error);
    return accepted;
}

}  // namespace zp::sim
