// zellportctl's subcommands. Each takes its words after the subcommand's name.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace zp::cli {

// Exit codes shared by the subcommands (the --help text lists them).
enum CtlExit {
    kCtlDone = 0,
    kCtlFailed = 1,
    kCtlUsage = 2,
    kCtlNoSwitch = 3,
    kCtlNoController = 4,
    kCtlNoAnswer = 5,
    kCtlRefused = 6,
};

// Asked before a command looks for the switch: false, with the reason, when the
// simulator's world cannot be used, so that the reason is what the user reads.
using WorldCheck = std::function<bool(std::string& why)>;

// How watch waits between readings and learns that it is to stop.
struct WatchControl {
    std::function<bool()> stopRequested;
    std::function<void(int ms)> wait;
};

int RunStatus(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const WorldCheck& worldUsable = {});
int RunAssign(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const WorldCheck& worldUsable = {});
int RunRelease(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const WorldCheck& worldUsable = {});
int RunMark(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const WorldCheck& worldUsable = {});
int RunDefaultPrinter(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      const WorldCheck& worldUsable = {});
int RunWatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const WorldCheck& worldUsable, const WatchControl& control);
// The user's autostart entry; needs no switch.
int RunAutostart(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// --help, -h, help or --version: answered without backends or a switch.
bool IsInformationRequest(const std::vector<std::string>& words);

// Subcommands that need no switch and no backends.
bool NeedsNoSwitch(const std::vector<std::string>& words);

// A whole command line without the program's name, on the backends in force. watch
// waits and stops as control says (default: never stops, sleeps).
int RunCtlCommandLine(const std::vector<std::string>& words, std::ostream& out, std::ostream& err,
                      const WorldCheck& worldUsable = {}, const WatchControl& control = {});

}  // namespace zp::cli
