// One zellport-sim subcommand: its words after the subcommand name, the world file,
// and where to print.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zp::sim::tool {

struct Invocation {
    std::string worldPath;
    std::vector<std::string> args;  // after the subcommand's name
    std::ostream& out;
    std::ostream& err;
};

// Exit codes (as --help says): 0 done, 1 refused by the world or the world file cannot be
// used, 2 bad command line (a port or computer that cannot exist included).
enum ExitCode { kDone = 0, kFailed = 1, kUsage = 2 };

int RunNew(Invocation& call);
int RunEdit(const std::string& command, Invocation& call);  // plug, unplug, cable, power, busy, switch, fault, print
int RunShow(Invocation& call);
int RunPresets(Invocation& call);

// Runs a whole command line (without the program name); the world comes from --world
// FILE or from worldFromEnvironment.
int RunSimCommandLine(const std::vector<std::string>& words, const char* worldFromEnvironment,
                      std::ostream& out, std::ostream& err);

}  // namespace zp::sim::tool
