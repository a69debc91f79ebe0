// zellportctl's subcommands, one row each: the dispatch, the --help text and every
// usage line shown with a bad command line come from the table.
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CtlCommand.h"

namespace zp::cli {

// What a subcommand's handler is given besides its words.
struct CtlContext {
    std::ostream& out;
    std::ostream& err;
    const WorldCheck& worldUsable;
    const WatchControl& control;
};

struct Subcommand {
    std::string_view name;
    std::string_view usage;  // after "zellportctl "
    std::string_view help;   // for --help, one line per "\n"
    bool needsSwitch;        // false: runs without backends
    int (*run)(const std::vector<std::string>& args, const CtlContext& context);
};

std::span<const Subcommand> Subcommands();

// The subcommand's usage line; empty for a name that is none.
std::string_view UsageLine(std::string_view name);

// What --help prints.
std::string UsageText();

}  // namespace zp::cli
