// The operating system's version as the program's family choice reads it. Linux answers
// 5.1 unless ZELLPORT_OS_VERSION=M.m says otherwise.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zp {

struct OsVersion {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    friend bool operator==(const OsVersion&, const OsVersion&) = default;
};

inline constexpr OsVersion kDefaultOsVersion{5, 1};

// "M.m" with decimal numbers only; anything else is nullopt.
std::optional<OsVersion> ParseOsVersion(std::string_view text);

// ZELLPORT_OS_VERSION when it parses, otherwise the default.
OsVersion SystemVersion();

}  // namespace zp
