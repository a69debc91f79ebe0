// The USB host as the Linux kernel shows it in sysfs: controller c is the c-th root hub
// "usbN" in ascending N, hubs are opened by their sysfs device names.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/usb/Host.h"

namespace zp::usb {
namespace sysfs { class SysfsTree; struct DirectoryEntry; }

class SysfsHost : public Host {
public:
    // The tree at ZELLPORT_SYSFS_ROOT (default /sys). String descriptors come through
    // /dev/bus/usb only for the live tree, or through ZELLPORT_DEV_ROOT's bus/usb when
    // that names the copied tree's own nodes: a copied tree's device numbers name
    // whatever devices this machine happens to have.
    SysfsHost();
    // The tree at sysfsRoot, with the same rule for /dev/bus/usb.
    explicit SysfsHost(std::filesystem::path sysfsRoot);
    // devRoot: where bus/usb/BBB/DDD nodes live; none answers strings from attributes.
    SysfsHost(std::filesystem::path sysfsRoot, std::optional<std::filesystem::path> devRoot);

    ~SysfsHost() override;

    Handle OpenHostController(int index) override;
    Handle OpenHub(std::string_view name) override;
    void Refresh() override;
    std::optional<TreeVersion> Version() override;
    // A device event arrived: nothing read before is taken as still true.
    void Invalidate();
    // What this host keeps of the tree, for a device database that answers inside its calls.
    const std::shared_ptr<sysfs::SysfsTree>& tree() const { return tree_; }

private:
    std::shared_ptr<sysfs::SysfsTree> tree_;
    std::shared_ptr<const std::vector<sysfs::DirectoryEntry>> rootHubsOf_;  // the listing they were taken from
    std::vector<std::pair<std::uint32_t, std::string>> rootHubs_;         // in ascending bus number
    std::optional<std::filesystem::path> devRoot_;
};

}  // namespace zp::usb
