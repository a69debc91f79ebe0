// Reading a profile file whole, within a size that a names file never comes near: a larger
// file (a runaway or a sparse one) counts as unreadable and is left alone.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace zp::profile {

inline constexpr std::size_t kMaxProfileBytes = std::size_t{1} << 20;

// The text of the open file; nullopt when it is not a regular file, cannot be read or
// holds more than kMaxProfileBytes.
std::optional<std::string> ReadProfileText(int fd);

// The text at path: empty when there is no file; nullopt as above.
std::optional<std::string> ReadProfileFile(const std::string& path);

}  // namespace zp::profile
