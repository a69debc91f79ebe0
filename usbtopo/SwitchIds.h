// The switch's identity, fixed when the library is built.
#pragma once

#include <cstdint>

#include "platform/usb/Host.h"

#ifndef ZELLPORT_SWITCH_VID
#error "the switch ids are build-time settings (ZELLPORT_SWITCH_VID, _HUB_PID, _CONTROLLER_PID)"
#endif

namespace zp::usbtopo {

inline constexpr std::uint16_t kSwitchVendorId = ZELLPORT_SWITCH_VID;
inline constexpr std::uint16_t kSwitchHubProductId = ZELLPORT_SWITCH_HUB_PID;
inline constexpr std::uint16_t kSwitchControllerProductId = ZELLPORT_SWITCH_CONTROLLER_PID;

// Only the ids count: not the hub flag, not the strings, not the class.
inline bool IsSwitchHub(const usb::DeviceDescriptor& d) {
    return d.idVendor == kSwitchVendorId && d.idProduct == kSwitchHubProductId;
}

inline bool IsSwitchController(const usb::DeviceDescriptor& d) {
    return d.idVendor == kSwitchVendorId && d.idProduct == kSwitchControllerProductId;
}

}  // namespace zp::usbtopo
