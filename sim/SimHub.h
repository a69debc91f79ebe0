// A simulated hub handle. It stands for a place in the computer's tree, like a sysfs
// path: every question looks at the world afresh, and a hub that has gone answers
// nothing.
#pragma once

#include <string>

#include "platform/usb/Host.h"
#include "sim/StateFile.h"

namespace zp::sim {

struct UsbNode;

class SimHub : public usb::Hub {
public:
    SimHub(const StateFile& file, int pc, std::string name) : file_(file), pc_(pc), name_(std::move(name)) {}

    std::optional<std::uint8_t> NumberOfPorts() override;
    std::optional<usb::ConnectionInformation> GetConnectionInformation(std::uint32_t port) override;
    std::optional<std::string> OpenedName() const override { return name_; }
    std::optional<std::string> ConnectionName(std::uint32_t port) override;
    std::optional<std::string> DriverKeyName(std::uint32_t port) override;
    std::optional<std::size_t> DescriptorRequest(std::uint32_t port, std::uint16_t wValue,
                                                 std::uint16_t wIndex, std::span<std::uint8_t> data) override;

private:
    StateFile file_;
    int pc_;
    std::string name_;
};

}  // namespace zp::sim
