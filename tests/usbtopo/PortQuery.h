// Calls into libUSBZellport the way the program does, with fresh zeroed buffers, and
// keeps whatever handle comes back so that nothing a test receives stays open.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/Handle.h"
#include "usbtopo/USBZellport.h"

namespace zp::testing {

struct HandleCloser {
    void operator()(void* h) const { CloseHandle(h); }
};
using ReturnedHandle = std::unique_ptr<void, HandleCloser>;

struct PortAnswer {
    ReturnedHandle handle;
    std::int32_t status = -1;
    std::int32_t type = -1;
    std::array<std::uint8_t, 3> classBytes{};
    std::string name;
};

inline PortAnswer QueryPort(void* hub, std::int32_t port) {
    PortAnswer a;
    std::int32_t portInOut = port, type = 0;
    std::uint8_t classBytes[3] = {};
    char name[256] = {};
    a.handle.reset(GetZevirERovStatus(hub, &portInOut, &type, classBytes, name));
    a.status = portInOut;
    a.type = type;
    std::copy(classBytes, classBytes + 3, a.classBytes.begin());
    a.name = name;
    return a;
}

inline ReturnedHandle OpenRootHub(std::int32_t controller, std::int32_t& portCount) {
    return ReturnedHandle(InitializeAndGetPorts(&portCount, controller));
}

// The program's search: controllers 0 to 9, root ports in order, the first port that
// answers with the switch hub.
struct FoundSwitch {
    ReturnedHandle hub;
    std::int32_t controller = -1;
    std::int32_t rootPort = -1;
};

inline FoundSwitch FindSwitch() {
    FoundSwitch found;
    for (std::int32_t c = 0; c <= 9; ++c) {
        std::int32_t ports = 0;
        ReturnedHandle root = OpenRootHub(c, ports);
        if (!root) continue;
        for (std::int32_t j = 1; j <= ports; ++j) {
            PortAnswer a = QueryPort(root.get(), j);
            if (a.handle && a.status == PortSwitchHub) {
                found.hub = std::move(a.handle);
                found.controller = c;
                found.rootPort = j;
                return found;
            }
        }
    }
    return found;
}

// The description text GetDeviceName leaves, or none.
inline std::optional<std::string> DeviceName(void* hub, std::int32_t port) {
    const char* text = GetDeviceName(hub, port);
    return text ? std::optional<std::string>(text) : std::nullopt;
}

}  // namespace zp::testing
