// A hub of the sysfs USB tree, addressed by its device name ("usb2", "2-1.4"). It holds
// no open file: every question asks the tree as its host last looked at it (when the hub
// was opened, or when a library call began), so a device that went away is simply no
// longer there.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/usb/Host.h"

namespace zp::usb {
namespace sysfs { class SysfsTree; }

class SysfsHub : public Hub {
public:
    SysfsHub(std::shared_ptr<sysfs::SysfsTree> tree, std::optional<std::filesystem::path> devRoot,
             std::string name);

    std::optional<std::string> OpenedName() const override { return name_; }
    std::optional<std::uint8_t> NumberOfPorts() override;
    std::optional<ConnectionInformation> GetConnectionInformation(std::uint32_t port) override;
    std::optional<std::string> ConnectionName(std::uint32_t port) override;
    std::optional<std::string> DriverKeyName(std::uint32_t port) override;
    std::optional<std::size_t> DescriptorRequest(std::uint32_t port, std::uint16_t wValue,
                                                 std::uint16_t wIndex,
                                                 std::span<std::uint8_t> data) override;

private:
    // The same questions on the tree as last revalidated.
    std::optional<std::uint8_t> PortCount();
    // The device on that port, when the port exists and something is connected.
    std::optional<std::string> ChildOnPort(std::uint32_t port);
    std::string DeviceDir(const std::string& name) const;

    std::shared_ptr<sysfs::SysfsTree> tree_;
    std::optional<std::filesystem::path> devRoot_;
    std::string name_;
    // A hub's port count is fixed for as long as the hub exists; read it once per open.
    std::optional<std::uint8_t> ports_;
};

// A host controller: the root hub it carries is all it can tell.
class SysfsHostController : public HostController {
public:
    explicit SysfsHostController(std::string rootHubName) : rootHubName_(std::move(rootHubName)) {}
    std::optional<std::string> RootHubName() override { return rootHubName_; }

private:
    std::string rootHubName_;
};

}  // namespace zp::usb
