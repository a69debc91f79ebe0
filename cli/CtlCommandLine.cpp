#include <ostream>

#include "ZellportVersion.h"
#include "cli/CtlCommand.h"

namespace zp::cli {
namespace {

const char* const kUsageText =
    "usage: zellportctl COMMAND [ARGUMENTS]\n"
    "       zellportctl --help | --version\n"
    "Ports and computers are numbered 1..4.\n"
    "\n"
    "  status [--json]   the switch values decoded, and what this computer sees on each port\n"
    "\n"
    "On the simulator: ZELLPORT_SIM names the world file, ZELLPORT_SIM_PC this computer (1..4).\n"
    "Exit codes: 0 done, 1 the simulator's world file cannot be used, 2 bad command line,\n"
    "3 no switch found, 4 the switch controller cannot be opened, 5 the switch does not answer.\n";

}  // namespace

bool IsInformationRequest(const std::vector<std::string>& words) {
    if (words.empty()) return false;
    const std::string& w = words[0];
    return w == "--help" || w == "-h" || w == "help" || w == "--version";
}

int RunCtlCommandLine(const std::vector<std::string>& words, std::ostream& out, std::ostream& err,
                      const WorldCheck& worldUsable) {
    if (words.empty()) {
        err << kUsageText;
        return kCtlUsage;
    }
    const std::string& command = words[0];
    std::vector<std::string> args(words.begin() + 1, words.end());
    if (command == "--help" || command == "-h" || command == "help") {
        out << kUsageText;
        return kCtlDone;
    }
    if (command == "--version") {
        out << "zellportctl " << ZELLPORT_VERSION << "\n";
        return kCtlDone;
    }
    if (command == "status") return RunStatus(args, out, err, worldUsable);
    err << "zellportctl: unknown command '" << command << "'\n" << kUsageText;
    return kCtlUsage;
}

}  // namespace zp::cli
