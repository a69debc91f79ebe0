// The command line and window class of the window for a switch that hangs on a
// downstream port of this one: one level deeper, its path this path plus the level and
// the port.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp::view {

struct CascadeLaunch {
    std::vector<std::string> arguments;  // level, PC port number, hub path
    std::string windowClass;             // "Zellport" and the hub path
};

// The longest command line, hub path and window class (without the terminating zero).
inline constexpr std::size_t kMaxCascadeText = 254;

// portIndex is the downstream port 0..3 that holds the inner switch. None when the
// texts would not fit their room: a level above 9, a PC port number outside 0..99, or a
// path, command line or class longer than kMaxCascadeText; such a window is not started.
std::optional<CascadeLaunch> BuildCascadeLaunch(std::int32_t hubLevel, std::int32_t pcPortNo,
                                                std::string_view hubPath, std::int32_t portIndex);

}  // namespace zp::view
