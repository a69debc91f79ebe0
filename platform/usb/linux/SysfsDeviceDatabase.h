// Installed descriptions, HID interface paths and still-image types of the devices in
// the sysfs USB tree, keyed by the driver key name (the device's sysfs name).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/usb/DeviceDatabase.h"
#include "platform/usb/linux/HardwareDatabase.h"

namespace zp::usb {
namespace sysfs { class SysfsTree; }

class SysfsDeviceDatabase : public DeviceDatabase {
public:
    // The tree at ZELLPORT_SYSFS_ROOT (default /sys) with the udev hardware database.
    // HID paths name /dev/hidrawN for the live tree, ZELLPORT_DEV_ROOT/hidrawN when that
    // names a copied tree's own nodes, and nothing otherwise: a copied tree's hidraw
    // numbers say nothing about this machine's nodes.
    SysfsDeviceDatabase();
    // The tree at sysfsRoot, with the same rule for hidraw paths and the udev hwdb.
    explicit SysfsDeviceDatabase(std::filesystem::path sysfsRoot);
    // devRoot: where hidrawN nodes live (none: no HID paths); hardware: may be null.
    SysfsDeviceDatabase(std::filesystem::path sysfsRoot, std::optional<std::filesystem::path> devRoot,
                        std::unique_ptr<HardwareDatabase> hardware);
    // The defaults of the first constructor over what host keeps of the tree: its questions
    // come inside the host's library calls, which have already checked the tree, so it
    // checks only on Refresh.
    explicit SysfsDeviceDatabase(const class SysfsHost& host);
    SysfsDeviceDatabase(const class SysfsHost& host, std::optional<std::filesystem::path> devRoot,
                        std::unique_ptr<HardwareDatabase> hardware);
    ~SysfsDeviceDatabase() override;

    std::optional<std::string> DeviceDescription(std::string_view driverKey) override;
    std::string HidInterfacePath(std::string_view driverKey, std::uint16_t vendorId,
                                 std::uint16_t productId) override;
    std::string ControllerInterfacePath(std::string_view driverKey, std::uint16_t vendorId,
                                        std::uint16_t productId) override;
    std::uint32_t StillImageDeviceType(std::string_view driverKey) override;
    void Refresh() override;
    // A device event arrived: nothing read before is taken as still true.
    void Invalidate();

private:
    // The directory of an installed device (a driver is bound), when the key names one.
    std::optional<std::string> InstalledDevice(std::string_view driverKey);

    std::shared_ptr<sysfs::SysfsTree> tree_;
    std::optional<std::filesystem::path> devRoot_;
    std::unique_ptr<HardwareDatabase> hardware_;
    bool followsHost_ = false;
};

}  // namespace zp::usb
