// The USB hub questions the topology library asks: host controllers, their root hubs,
// hubs opened by name, and per hub port what is connected and its descriptors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/Handle.h"

namespace zp::usb {

struct DeviceDescriptor {
    std::uint8_t bLength = 0;
    std::uint8_t bDescriptorType = 0;
    std::uint16_t bcdUSB = 0;
    std::uint8_t bDeviceClass = 0;
    std::uint8_t bDeviceSubClass = 0;
    std::uint8_t bDeviceProtocol = 0;
    std::uint8_t bMaxPacketSize0 = 0;
    std::uint16_t idVendor = 0;
    std::uint16_t idProduct = 0;
    std::uint16_t bcdDevice = 0;
    std::uint8_t iManufacturer = 0;
    std::uint8_t iProduct = 0;
    std::uint8_t iSerialNumber = 0;
    std::uint8_t bNumConfigurations = 0;
};

// Decodes the first 18 bytes of a device descriptor (little-endian); false when short.
bool ParseDeviceDescriptor(std::span<const std::uint8_t> bytes, DeviceDescriptor& out);

// What a hub says of one of its ports. connectionStatus 0 means no device.
struct ConnectionInformation {
    std::uint32_t connectionIndex = 0;
    DeviceDescriptor deviceDescriptor;
    bool deviceIsHub = false;
    std::uint32_t connectionStatus = 0;
};

// An opened host controller: only good for learning its root hub's name.
class HostController : public HandleObject {
public:
    virtual std::optional<std::string> RootHubName() = 0;
};

// An opened hub. Ports are 1-based.
class Hub : public HandleObject {
public:
    // The name it was opened under (Host::OpenHub opens it again by it); none when the
    // hub cannot tell.
    virtual std::optional<std::string> OpenedName() const { return std::nullopt; }
    virtual std::optional<std::uint8_t> NumberOfPorts() = 0;
    virtual std::optional<ConnectionInformation> GetConnectionInformation(std::uint32_t port) = 0;
    // The name under which the hub on that port can be opened.
    virtual std::optional<std::string> ConnectionName(std::uint32_t port) = 0;
    // None while no driver is bound to the device on that port.
    virtual std::optional<std::string> DriverKeyName(std::uint32_t port) = 0;
    // A GET_DESCRIPTOR request to the device on that port (wValue = type << 8 | index,
    // wIndex = language, wLength = data.size()). Returns the bytes transferred into
    // data, or none when the request fails.
    virtual std::optional<std::size_t> DescriptorRequest(std::uint32_t port, std::uint16_t wValue,
                                                         std::uint16_t wIndex,
                                                         std::span<std::uint8_t> data) = 0;
};

// Where a device tree stands. Two equal versions mean nothing in the tree changed in
// between: the kernel's device event number, and the device events the host was told of.
struct TreeVersion {
    std::uint64_t eventNumber = 0;
    std::uint64_t deviceEvents = 0;
    bool operator==(const TreeVersion&) const = default;
};

class Host {
public:
    virtual ~Host() = default;
    // Null when there is no controller with that index.
    virtual Handle OpenHostController(int index) = 0;
    // Opens a hub by the name a controller or a hub port gave; null when it cannot.
    virtual Handle OpenHub(std::string_view name) = 0;
    // A library call begins: from here on its hubs answer for the tree as it is now. A
    // host that keeps what it read checks here whether the tree may have changed since;
    // opening a controller or a hub checks as well.
    virtual void Refresh() {}
    // The tree's version now; none when the host cannot tell, and then nothing found in
    // the tree is taken as still there.
    virtual std::optional<TreeVersion> Version() { return std::nullopt; }
};

}  // namespace zp::usb
