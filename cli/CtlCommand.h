// zellportctl's subcommands. Each takes its words after the subcommand's name.
#pragma once

#include <functional>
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

// Asked before a command looks for the switch: false, with the reason, when the
// simulator's world cannot be used, so that the reason is what the user reads.
using WorldCheck = std::function<bool(std::string& why)>;

int RunStatus(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const WorldCheck& worldUsable = {});

// --help, -h, help or --version: answered without backends or a switch.
bool IsInformationRequest(const std::vector<std::string>& words);

// A whole command line without the program's name, on the backends in force.
int RunCtlCommandLine(const std::vector<std::string>& words, std::ostream& out, std::ostream& err,
                      const WorldCheck& worldUsable = {});

}  // namespace zp::cli
