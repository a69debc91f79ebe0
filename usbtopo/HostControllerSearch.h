// Which host controllers a search for the switch asks, in order. Controllers 0-9 are
// always asked. On Linux every xHCI controller is two buses and every bus counts as a
// controller, so a machine may have more: past 9 the search goes on while controllers
// still answer (the numbering has no gaps there).
#pragma once

#include <cstdint>

namespace zp::usbtopo {

inline constexpr std::int32_t kAlwaysSearchedControllers = 10;
inline constexpr std::int32_t kMostSearchedControllers = 1024;

// Whether a search that asked controller c, and did not find the switch below it, asks
// controller c + 1 next; answered: c yielded a root hub.
constexpr bool SearchGoesOnAfter(std::int32_t c, bool answered) {
    return c + 1 < kMostSearchedControllers && (answered || c < kAlwaysSearchedControllers);
}

}  // namespace zp::usbtopo
