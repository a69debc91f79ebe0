/*
 * Looks up the root hub name for a controller number, opens that hub, and gives up ownership of
 * the handle only after the port count is stored; an exception becomes null, so none crosses the C
 * boundary.
 */
#include "usbtopo/HubPrimitives.h"
#include "usbtopo/USBZellport.h"

extern "C" void* InitializeAndGetPorts(int32_t* portCount, int32_t controllerIndex) {
    using namespace zp::usbtopo;
    try {
        if (!portCount) return nullptr;
        auto name = RootHubName(controllerIndex);
        if (!name) return nullptr;
        std::uint8_t ports = 0;
        OwnedHandle root = OpenHub(*name, ports);
        if (!root) return nullptr;
        *portCount = ports;
        return root.release();
    } catch (...) {
        return nullptr;
    }
}
