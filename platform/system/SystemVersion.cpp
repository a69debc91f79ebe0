/*
 * Reads a two-part version from the environment and falls back to the built-in one when it is
 * unset or malformed.
 */
#include "platform/system/SystemVersion.h"

#include <charconv>
#include <cstdlib>

namespace zp {

namespace {

bool ParseNumber(std::string_view text, std::uint32_t& out) {
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be consumed: "5.1.2" splits at the first dot, and "1.2" then stops early
    // and fails. Signs, spaces and overflow fail too.
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::optional<OsVersion> ParseOsVersion(std::string_view text) {
    std::size_t dot = text.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    OsVersion version;
    if (!ParseNumber(text.substr(0, dot), version.major) || !ParseNumber(text.substr(dot + 1), version.minor))
        return std::nullopt;
    return version;
}

OsVersion SystemVersion() {
    const char* override = std::getenv("ZELLPORT_OS_VERSION");
    if (override != nullptr) {
        if (auto parsed = ParseOsVersion(override)) return *parsed;
    }
    return kDefaultOsVersion;
}

}  // namespace zp
