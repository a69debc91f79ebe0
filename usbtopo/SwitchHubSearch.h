// Depth-first search below a plain hub for the switch's own hub.
#pragma once

#include <cstdint>

#include "usbtopo/OwnedHandle.h"

namespace zp::usbtopo {

// The first switch hub met in port order, depth first, opened; empty when there is
// none. hub is borrowed. Every hub opened on the way and not returned is closed.
OwnedHandle SwitchHubSearch(std::uint32_t portCount, Handle hub);

}  // namespace zp::usbtopo
