// The rules of the program's command line and hub path as plain functions of their
// text, so that the application object and the fuzzer share them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zp::app {

// An optional sign and the leading digits, 0 when there are none; values beyond the
// int32 range stop at its ends instead of wrapping.
std::int32_t LeadingDecimal(std::string_view text);

// The first three runs of non-blank characters (only the blank separates; tabs do not).
// Returns how many were present; the later ones are left empty.
int SplitCommandLine(std::string_view text, std::array<std::string_view, 3>& tokens);

// The number the user sees for the last hub port of the path: its last comma-separated
// part (at most 3 characters) as a decimal number, minus one.
std::int32_t PortNoOfHubPath(std::string_view hubPath);

// The hub port numbers of a path of whole (level, port) pairs, top switch first; empty
// for an empty path; nullopt for anything the cascade walk cannot follow.
std::optional<std::vector<std::int32_t>> HubPathPortsOf(std::string_view hubPath);

}  // namespace zp::app
