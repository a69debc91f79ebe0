// A simulated host controller handle: it only knows its root hub's name.
#pragma once

#include <string>

#include "platform/usb/Host.h"

namespace zp::sim {

class SimHostController : public usb::HostController {
public:
    explicit SimHostController(std::string rootHubName) : rootHubName_(std::move(rootHubName)) {}
    std::optional<std::string> RootHubName() override { return rootHubName_; }

private:
    std::string rootHubName_;
};

}  // namespace zp::sim
