// The hub operations every export is built from, over the installed usb::Host.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/usb/Host.h"
#include "usbtopo/OwnedHandle.h"

namespace zp::usbtopo {

// The hub behind a borrowed handle; null for a null, invalid or foreign handle.
usb::Hub* HubBehind(Handle hub);
// The same at the start of an exported call: the host first catches up with the tree,
// so that the call answers for the tree as it is now.
usb::Hub* HubForCall(Handle hub);

// Opens a hub by name and reads its port count; an empty handle when either fails.
OwnedHandle OpenHub(std::string_view name, std::uint8_t& portCount);

// Opens a hub by name without asking it anything.
OwnedHandle OpenHubOnly(std::string_view name);

// The root hub name of host controller number index, or none.
std::optional<std::string> RootHubName(int index);

}  // namespace zp::usbtopo
