// zellportctl's subcommands. Each takes its words after the subcommand's name.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zp::cli {

// Exit codes shared by the subcommands.
enum CtlExit {
    kCtlDone = 0,
    kCtlFailed = 1,
    kCtlUsage = 2,
    kCtlNoSwitch = 3,
    kCtlNoController = 4,
    kCtlNoAnswer = 5,
};

int RunStatus(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// A whole command line without the program's name, on the backends in force.
int RunCtlCommandLine(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

}  // namespace zp::cli
