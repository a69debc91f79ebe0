/*
 * Answers questions about the ports of one hub from the directories and attribute files that a
 * shared SysfsTree reads. A port number is checked against PortCount first, then joined to the
 * hub's own name to get the child's directory, so no listing has to be searched. Device and
 * configuration descriptors are cut from the child's descriptors file; strings are asked of the
 * device node when there is a dev root, with sysfs attributes as the fallback. Nothing here calls
 * Revalidate, so on a tree that keeps answers they are as old as the owner's last call to it.
 */
#include "platform/usb/linux/SysfsHub.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/usb/linux/AttributeStrings.h"
#include "platform/usb/linux/DescriptorsFile.h"
#include "platform/usb/linux/SysfsFiles.h"
#include "platform/usb/linux/SysfsTree.h"
#include "platform/usb/linux/UsbDeviceNode.h"

namespace zp::usb {
namespace fs = std::filesystem;
using namespace sysfs;

namespace {

constexpr std::uint8_t kHubClass = 9;
constexpr std::uint8_t kDeviceDescriptorType = 1;
constexpr std::uint8_t kConfigurationDescriptorType = 2;
constexpr std::uint8_t kStringDescriptorType = 3;

// The tree keys its answers by limit too, so this 18-byte read shares its entry with the device
// case of DescriptorRequest, not with the full configuration read.
std::optional<DeviceDescriptor> ReadDeviceDescriptor(SysfsTree& tree, const std::string& deviceDir) {
    const Contents bytes = tree.Bytes(Join(deviceDir, "descriptors"), 18);
    DeviceDescriptor d;
    if (!bytes || !ParseDeviceDescriptor(*bytes, d)) return std::nullopt;
    return d;
}

// Cuts the answer to the caller's buffer: 18 bytes into a 9-byte buffer copies and returns 9. A
// larger buffer keeps its old content past the returned count.
std::size_t CopyOut(std::span<const std::uint8_t> from, std::span<std::uint8_t> to) {
    std::size_t n = std::min(from.size(), to.size());
    std::copy_n(from.begin(), n, to.begin());
    return n;
}

}  // namespace

SysfsHub::SysfsHub(std::shared_ptr<SysfsTree> tree, std::optional<fs::path> devRoot, std::string name)
    : tree_(std::move(tree)), devRoot_(std::move(devRoot)), name_(std::move(name)) {}

// Tree paths are relative to bus/usb/devices, where each device is listed by name, so the name
// already is the directory.
std::string SysfsHub::DeviceDir(const std::string& name) const { return name; }

std::optional<std::uint8_t> SysfsHub::NumberOfPorts() { return PortCount(); }

// Only a successful count is stored in ports_; after a failure the next call tries again.
std::optional<std::uint8_t> SysfsHub::PortCount() {
    if (ports_) return ports_;
    const std::string dir = DeviceDir(name_);
    auto d = ReadDeviceDescriptor(*tree_, dir);
    if (!d || d->bDeviceClass != kHubClass) return std::nullopt;
    auto text = tree_->Text(Join(dir, "maxchild"));
    if (!text) return std::nullopt;
    // The hub descriptor's port count is one byte; anything else is not a port count.
    auto count = ParseDecimal(*text, 255);
    if (!count) return std::nullopt;
    // The cast loses nothing because the parse was limited to 255.
    ports_ = static_cast<std::uint8_t>(*count);
    return ports_;
}

std::optional<std::string> SysfsHub::ChildOnPort(std::uint32_t port) {
    auto ports = PortCount();
    // Ports count from 1: on a 4-port hub 1 to 4 pass, while 0 and 5 are refused.
    if (!ports || port == 0 || port > *ports) return std::nullopt;
    auto child = ChildDeviceName(name_, port);
    if (!child || !tree_->IsDirectory(DeviceDir(*child))) return std::nullopt;
    return child;
}

// Does not use ChildOnPort, because that gives the same empty answer for a port that does not
// exist and for one with nothing plugged in. Here the first gives no result and the second a
// result with only connectionIndex filled in.
std::optional<ConnectionInformation> SysfsHub::GetConnectionInformation(std::uint32_t port) {
    auto ports = PortCount();
    if (!ports || port == 0 || port > *ports) return std::nullopt;
    ConnectionInformation info;
    info.connectionIndex = port;
    auto child = ChildDeviceName(name_, port);
    if (!child) return std::nullopt;
    const std::string dir = DeviceDir(*child);
    if (!tree_->IsDirectory(dir)) return info;  // nothing connected
    auto d = ReadDeviceDescriptor(*tree_, dir);
    // The directory is there but its descriptor is not readable, so the port is reported neither
    // as empty nor as connected.
    if (!d) return std::nullopt;
    info.deviceDescriptor = *d;
    info.deviceIsHub = d->bDeviceClass == kHubClass;
    info.connectionStatus = 1;
    return info;
}

std::optional<std::string> SysfsHub::ConnectionName(std::uint32_t port) {
    auto child = ChildOnPort(port);
    if (!child) return std::nullopt;
    const std::string dir = DeviceDir(*child);
    auto d = ReadDeviceDescriptor(*tree_, dir);
    if (!d || d->bDeviceClass != kHubClass) return std::nullopt;
    // A hub is only reachable as a hub once the hub driver has taken its interface.
    for (const auto& name : InterfaceNames(*tree_, dir, *child))
        if (tree_->Exists(Join(Join(dir, name), "driver"))) return child;
    // A hub without a driver on an interface has no connection name, though
    // GetConnectionInformation still marks it with deviceIsHub.
    return std::nullopt;
}

// The child's device name itself serves as the key, given only while a driver is bound to the
// device or one of its interfaces.
std::optional<std::string> SysfsHub::DriverKeyName(std::uint32_t port) {
    auto child = ChildOnPort(port);
    if (!child || !HasBoundDriver(*tree_, DeviceDir(*child), *child)) return std::nullopt;
    return child;
}

std::optional<std::size_t> SysfsHub::DescriptorRequest(std::uint32_t port, std::uint16_t wValue,
                                                       std::uint16_t wIndex,
                                                       std::span<std::uint8_t> data) {
    auto child = ChildOnPort(port);
    if (!child) return std::nullopt;
    const std::string dir = DeviceDir(*child);
    // The high byte of wValue is the descriptor type and the low byte its index: 0x0302 asks for
    // string 2.
    std::uint8_t type = wValue >> 8;
    std::uint8_t index = wValue & 0xFF;
    switch (type) {
        case kDeviceDescriptorType: {
            const Contents bytes = tree_->Bytes(Join(dir, "descriptors"), 18);
            // A device has a single device descriptor, so an index other than 0 is refused, as is
            // a file shorter than the full 18 bytes.
            if (!bytes || bytes->size() < 18 || index != 0) return std::nullopt;
            return CopyOut(*bytes, data);
        }
        case kConfigurationDescriptorType: {
            const Contents bytes = tree_->Bytes(Join(dir, "descriptors"), kDescriptorsFileLimit);
            if (!bytes) return std::nullopt;
            auto configuration = ConfigurationInDescriptors(*bytes, index);
            if (!configuration) return std::nullopt;
            return CopyOut(*configuration, data);
        }
        case kStringDescriptorType: {
            if (devRoot_) {
                bool foreign = false;
                auto node = UsbDeviceNode::Open(*devRoot_, UsbDevicesDir(tree_->root()) / dir, &foreign);
                // Something other than a character device stands at the node's path, so the
                // request ends without trying the attributes. A missing node, or one with other
                // device numbers, leaves foreign false and does fall through to them.
                if (foreign) return std::nullopt;
                if (node) {
                    std::size_t count = 0;
                    switch (node->GetDescriptor(wValue, wIndex, data, count)) {
                        case UsbDeviceNode::Result::Transferred: return count;
                        // The transfer was tried and failed, so attributes must not answer in the
                        // device's place; only NotPermitted goes on to them.
                        case UsbDeviceNode::Result::Failed: return std::nullopt;
                        case UsbDeviceNode::Result::NotPermitted: break;
                    }
                }
            }
            auto d = ReadDeviceDescriptor(*tree_, dir);
            if (!d) return std::nullopt;
            return AnswerStringFromAttributes(*tree_, dir, *d, index, wIndex, data);
        }
        default:
            return std::nullopt;
    }
}

}  // namespace zp::usb
