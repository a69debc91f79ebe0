#include "platform/usb/linux/SysfsHub.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/usb/linux/AttributeStrings.h"
#include "platform/usb/linux/DescriptorsFile.h"
#include "platform/usb/linux/SysfsFiles.h"
#include "platform/usb/linux/UsbDeviceNode.h"

namespace zp::usb {
namespace fs = std::filesystem;
using namespace sysfs;

namespace {

constexpr std::uint8_t kHubClass = 9;
constexpr std::uint8_t kDeviceDescriptorType = 1;
constexpr std::uint8_t kConfigurationDescriptorType = 2;
constexpr std::uint8_t kStringDescriptorType = 3;

std::optional<DeviceDescriptor> ReadDeviceDescriptor(const fs::path& deviceDir) {
    auto bytes = ReadFileBytes(deviceDir / "descriptors", 18);
    DeviceDescriptor d;
    if (!bytes || !ParseDeviceDescriptor(*bytes, d)) return std::nullopt;
    return d;
}

std::size_t CopyOut(std::span<const std::uint8_t> from, std::span<std::uint8_t> to) {
    std::size_t n = std::min(from.size(), to.size());
    std::copy_n(from.begin(), n, to.begin());
    return n;
}

}  // namespace

SysfsHub::SysfsHub(fs::path root, std::optional<fs::path> devRoot, std::string name)
    : root_(std::move(root)), devRoot_(std::move(devRoot)), name_(std::move(name)) {}

fs::path SysfsHub::DeviceDir(const std::string& name) const { return UsbDevicesDir(root_) / name; }

std::optional<std::uint8_t> SysfsHub::NumberOfPorts() {
    if (ports_) return ports_;
    fs::path dir = DeviceDir(name_);
    auto d = ReadDeviceDescriptor(dir);
    if (!d || d->bDeviceClass != kHubClass) return std::nullopt;
    auto text = ReadTextAttribute(dir / "maxchild");
    if (!text) return std::nullopt;
    // The hub descriptor's port count is one byte; anything else is not a port count.
    auto count = ParseDecimal(*text, 255);
    if (!count) return std::nullopt;
    ports_ = static_cast<std::uint8_t>(*count);
    return ports_;
}

std::optional<std::string> SysfsHub::ChildOnPort(std::uint32_t port) {
    auto ports = NumberOfPorts();
    if (!ports || port == 0 || port > *ports) return std::nullopt;
    auto child = ChildDeviceName(name_, port);
    std::error_code ec;
    if (!child || !fs::is_directory(DeviceDir(*child), ec)) return std::nullopt;
    return child;
}

std::optional<ConnectionInformation> SysfsHub::GetConnectionInformation(std::uint32_t port) {
    auto ports = NumberOfPorts();
    if (!ports || port == 0 || port > *ports) return std::nullopt;
    ConnectionInformation info;
    info.connectionIndex = port;
    auto child = ChildDeviceName(name_, port);
    if (!child) return std::nullopt;
    fs::path dir = DeviceDir(*child);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return info;  // nothing connected
    auto d = ReadDeviceDescriptor(dir);
    if (!d) return std::nullopt;
    info.deviceDescriptor = *d;
    info.deviceIsHub = d->bDeviceClass == kHubClass;
    info.connectionStatus = 1;
    return info;
}

std::optional<std::string> SysfsHub::ConnectionName(std::uint32_t port) {
    auto child = ChildOnPort(port);
    if (!child) return std::nullopt;
    fs::path dir = DeviceDir(*child);
    auto d = ReadDeviceDescriptor(dir);
    if (!d || d->bDeviceClass != kHubClass) return std::nullopt;
    // A hub is only reachable as a hub once the hub driver has taken its interface.
    std::error_code ec;
    for (const auto& name : InterfaceNames(dir, *child))
        if (fs::exists(dir / name / "driver", ec)) return child;
    return std::nullopt;
}

std::optional<std::string> SysfsHub::DriverKeyName(std::uint32_t port) {
    auto child = ChildOnPort(port);
    if (!child || !HasBoundDriver(DeviceDir(*child), *child)) return std::nullopt;
    return child;
}

std::optional<std::size_t> SysfsHub::DescriptorRequest(std::uint32_t port, std::uint16_t wValue,
                                                       std::uint16_t wIndex,
                                                       std::span<std::uint8_t> data) {
    auto child = ChildOnPort(port);
    if (!child) return std::nullopt;
    fs::path dir = DeviceDir(*child);
    std::uint8_t type = wValue >> 8;
    std::uint8_t index = wValue & 0xFF;
    switch (type) {
        case kDeviceDescriptorType: {
            auto bytes = ReadFileBytes(dir / "descriptors", 18);
            if (!bytes || bytes->size() < 18 || index != 0) return std::nullopt;
            return CopyOut(*bytes, data);
        }
        case kConfigurationDescriptorType: {
            auto bytes = ReadFileBytes(dir / "descriptors", kDescriptorsFileLimit);
            if (!bytes) return std::nullopt;
            auto configuration = ConfigurationInDescriptors(*bytes, index);
            if (!configuration) return std::nullopt;
            return CopyOut(*configuration, data);
        }
        case kStringDescriptorType: {
            if (devRoot_) {
                if (auto node = UsbDeviceNode::Open(*devRoot_, dir)) {
                    std::size_t count = 0;
                    switch (node->GetDescriptor(wValue, wIndex, data, count)) {
                        case UsbDeviceNode::Result::Transferred: return count;
                        case UsbDeviceNode::Result::Failed: return std::nullopt;
                        case UsbDeviceNode::Result::NotPermitted: break;
                    }
                }
            }
            auto d = ReadDeviceDescriptor(dir);
            if (!d) return std::nullopt;
            return AnswerStringFromAttributes(dir, *d, index, wIndex, data);
        }
        default:
            return std::nullopt;
    }
}

}  // namespace zp::usb
