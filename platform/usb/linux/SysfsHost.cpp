#include "platform/usb/linux/SysfsHost.h"

#include <algorithm>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/usb/linux/SysfsFiles.h"
#include "platform/usb/linux/SysfsHub.h"

namespace zp::usb {
namespace fs = std::filesystem;

namespace {

std::vector<std::pair<std::uint32_t, std::string>> RootHubsByBus(const fs::path& root) {
    std::vector<std::pair<std::uint32_t, std::string>> hubs;
    std::error_code ec;
    fs::directory_iterator it(sysfs::UsbDevicesDir(root), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() <= 3 || name.compare(0, 3, "usb") != 0) continue;
        auto bus = sysfs::ParseDecimal(std::string_view(name).substr(3), 999);
        if (bus) hubs.emplace_back(*bus, std::move(name));
    }
    std::sort(hubs.begin(), hubs.end());
    return hubs;
}

}  // namespace

SysfsHost::SysfsHost() : root_(sysfs::DefaultSysfsRoot()), devRoot_(sysfs::DefaultDevRoot(root_)) {}

SysfsHost::SysfsHost(fs::path sysfsRoot) : root_(std::move(sysfsRoot)), devRoot_(sysfs::LiveDevRoot(root_)) {}

SysfsHost::SysfsHost(fs::path sysfsRoot, std::optional<fs::path> devRoot)
    : root_(std::move(sysfsRoot)), devRoot_(std::move(devRoot)) {}

Handle SysfsHost::OpenHostController(int index) {
    if (index < 0) return nullptr;
    auto hubs = RootHubsByBus(root_);
    if (static_cast<std::size_t>(index) >= hubs.size()) return nullptr;
    return RegisterHandle(std::make_unique<SysfsHostController>(hubs[index].second));
}

Handle SysfsHost::OpenHub(std::string_view name) {
    // The name comes back to us from a hub or a caller: it must stay one entry of the
    // device list, never a path that leads elsewhere.
    if (!sysfs::IsPlainEntryName(name)) return nullptr;
    std::error_code ec;
    if (!fs::is_directory(sysfs::UsbDevicesDir(root_) / std::string(name), ec)) return nullptr;
    return RegisterHandle(std::make_unique<SysfsHub>(root_, devRoot_, std::string(name)));
}

}  // namespace zp::usb
