#include "platform/usb/linux/SysfsHost.h"

#include <algorithm>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/usb/linux/SysfsFiles.h"
#include "platform/usb/linux/SysfsHub.h"
#include "platform/usb/linux/SysfsTree.h"

namespace zp::usb {
namespace fs = std::filesystem;

namespace {

std::vector<std::pair<std::uint32_t, std::string>> RootHubsByBus(const sysfs::Listing& devices) {
    std::vector<std::pair<std::uint32_t, std::string>> hubs;
    for (const sysfs::DirectoryEntry& entry : *devices) {
        const std::string& name = entry.name;
        if (name.size() <= 3 || name.compare(0, 3, "usb") != 0) continue;
        auto bus = sysfs::ParseDecimal(std::string_view(name).substr(3), 999);
        if (bus) hubs.emplace_back(*bus, name);
    }
    std::sort(hubs.begin(), hubs.end());
    return hubs;
}

}  // namespace

SysfsHost::SysfsHost() : SysfsHost(sysfs::DefaultSysfsRoot(), sysfs::DefaultDevRoot(sysfs::DefaultSysfsRoot())) {}

SysfsHost::SysfsHost(fs::path sysfsRoot) : SysfsHost(sysfsRoot, sysfs::LiveDevRoot(sysfsRoot)) {}

SysfsHost::SysfsHost(fs::path sysfsRoot, std::optional<fs::path> devRoot)
    : tree_(std::make_shared<sysfs::SysfsTree>(std::move(sysfsRoot))), devRoot_(std::move(devRoot)) {}

SysfsHost::~SysfsHost() = default;

void SysfsHost::Invalidate() { tree_->Invalidate(); }

void SysfsHost::Refresh() { tree_->Revalidate(); }

std::optional<TreeVersion> SysfsHost::Version() { return tree_->Version(); }

Handle SysfsHost::OpenHostController(int index) {
    if (index < 0) return nullptr;
    tree_->Revalidate();
    // The controllers are asked one by one on every search: sort the root hubs once for
    // each listing the tree hands out.
    const sysfs::Listing devices = tree_->List("");
    if (devices != rootHubsOf_) {
        rootHubs_ = RootHubsByBus(devices);
        rootHubsOf_ = devices;
    }
    if (static_cast<std::size_t>(index) >= rootHubs_.size()) return nullptr;
    return RegisterHandle(std::make_unique<SysfsHostController>(rootHubs_[index].second));
}

Handle SysfsHost::OpenHub(std::string_view name) {
    // The name comes back to us from a hub or a caller: it must stay one entry of the
    // device list, never a path that leads elsewhere.
    if (!sysfs::IsPlainEntryName(name)) return nullptr;
    tree_->Revalidate();
    if (!tree_->IsDirectory(std::string(name))) return nullptr;
    return RegisterHandle(std::make_unique<SysfsHub>(tree_, devRoot_, std::string(name)));
}

}  // namespace zp::usb
