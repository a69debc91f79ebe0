// The window messages the main frame's WindowProc acts on, under their Windows numbers:
// the device-event source, the screen watcher and the spooler side post them.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t WM_SPOOLERSTATUS = 0x2A;
inline constexpr std::uint32_t WM_DISPLAYCHANGE = 0x7E;
inline constexpr std::uint32_t WM_DEVICECHANGE = 0x219;

// wParam of WM_DEVICECHANGE.
inline constexpr std::uintptr_t DBT_DEVNODES_CHANGED = 0x0007;
inline constexpr std::uintptr_t DBT_DEVICEARRIVAL = 0x8000;
inline constexpr std::uintptr_t DBT_DEVICEREMOVECOMPLETE = 0x8004;

// lParam of WM_DISPLAYCHANGE: the width in the low 16 bits, the height in the high 16.
constexpr std::intptr_t DisplayChangeParam(std::int32_t width, std::int32_t height) {
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(width) & 0xFFFF) |
                                      ((static_cast<std::uint32_t>(height) & 0xFFFF) << 16));
}
