#include "usbtopo/SwitchHubSearch.h"

#include "usbtopo/HubPrimitives.h"
#include "usbtopo/SwitchIds.h"

namespace zp::usbtopo {
namespace {

// USB allows five hubs in a row below a root hub; a tree deeper than this is not a
// USB tree but a loop in whatever backend answers.
constexpr int kMaxHubDepth = 8;

OwnedHandle Search(std::uint32_t portCount, Handle handle, int depth) {
    usb::Hub* hub = HubBehind(handle);
    if (!hub || depth > kMaxHubDepth) return {};
    for (std::uint32_t k = 1; k <= portCount; ++k) {
        auto info = hub->GetConnectionInformation(k);
        if (!info) continue;
        if (IsSwitchHub(info->deviceDescriptor)) {
            auto name = hub->ConnectionName(k);
            if (!name) continue;
            if (OwnedHandle found = OpenHubOnly(*name)) return found;
        } else if (info->deviceIsHub) {
            auto name = hub->ConnectionName(k);
            if (!name) continue;
            std::uint8_t ports = 0;
            OwnedHandle below = OpenHub(*name, ports);
            if (!below) continue;
            if (OwnedHandle found = Search(ports, below.get(), depth + 1)) return found;
        }
    }
    return {};
}

}  // namespace

OwnedHandle SwitchHubSearch(std::uint32_t portCount, Handle hub) { return Search(portCount, hub, 0); }

}  // namespace zp::usbtopo
