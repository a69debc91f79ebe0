// The words the gesture subcommands share: a port or computer 1..4, the --json flag, and
// what a port holds, in words.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "hubctl/ZellportHID.h"

namespace zp::cli {

// "1".."4" as the index 0..3; none for anything else.
std::optional<int> ParseOneToFour(const std::string& word);

// Takes every "--json" out of args; true when there was one.
bool TakeJsonFlag(std::vector<std::string>& args);

// What the switch says is on port (0..3): the kind's word, or "nothing" when no device is attached.
std::string DeviceOnPort(const HubFeatures& values, int port);

// A bad command line: why, and the subcommand's usage line from the table.
int UsageError(std::ostream& err, const std::string& command, const std::string& why);

}  // namespace zp::cli
