#include <chrono>
#include <ostream>
#include <thread>

#include "ZellportVersion.h"
#include "cli/CtlCommand.h"

namespace zp::cli {
namespace {

// The one description of the command line: --help prints it, the manual page and the
// completion follow it.
const char* const kUsageText =
    "usage: zellportctl COMMAND [ARGUMENTS]\n"
    "       zellportctl --help | --version\n"
    "Ports and computers are numbered 1..4.\n"
    "\n"
    "  status [--json]            the switch values decoded, and what this computer sees on each port\n"
    "  assign PORT PC [--json]    give the device on PORT to computer PC, as dragging it onto PC's tile:\n"
    "                             the switch connects the port to PC, and PC is recorded as its owner\n"
    "  release PORT [--json]      take the device back into the hub box (the port stays where it is)\n"
    "  mark PORT on|off [--json]  set or clear the R mark of a device given to a computer\n"
    "  default-printer PORT [--json]\n"
    "                             make the printer on PORT the default USB printer, which follows\n"
    "                             print jobs to the computer that prints\n"
    "  watch [--json] [--interval MS]\n"
    "                             one line (or JSON object) per change of the switch's values, until\n"
    "                             interrupted; the switch is read every MS milliseconds (50..60000,\n"
    "                             default 1000)\n"
    "  autostart on|off           start Zellport when you log in (the XDG autostart entry), or not\n"
    "\n"
    "A command that would change nothing (a device already there) says so, writes nothing and exits 0.\n"
    "On the simulator: ZELLPORT_SIM names the world file, ZELLPORT_SIM_PC this computer (1..4).\n"
    "Exit codes:\n"
    "  0  done\n"
    "  1  the simulator's world file cannot be used, or the autostart entry cannot be written\n"
    "  2  bad command line (an unknown command or word, a port or computer not 1..4)\n"
    "  3  no switch found\n"
    "  4  the switch controller cannot be opened (no permission: see the udev rule)\n"
    "  5  the switch does not answer (a read or a write of its values failed)\n"
    "  6  refused by what the switch says: nothing attached, the computer not connected, a busy\n"
    "     printer, not a printer, the default printer; nothing was written\n";

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

bool IsInformationRequest(const std::vector<std::string>& words) {
    if (words.empty()) return false;
    const std::string& w = words[0];
    return w == "--help" || w == "-h" || w == "help" || w == "--version";
}

bool NeedsNoSwitch(const std::vector<std::string>& words) {
    return IsInformationRequest(words) || (!words.empty() && words[0] == "autostart");
}

int RunCtlCommandLine(const std::vector<std::string>& words, std::ostream& out, std::ostream& err,
                      const WorldCheck& worldUsable, const WatchControl& control) {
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
    if (command == "assign") return RunAssign(args, out, err, worldUsable);
    if (command == "release") return RunRelease(args, out, err, worldUsable);
    if (command == "mark") return RunMark(args, out, err, worldUsable);
    if (command == "default-printer") return RunDefaultPrinter(args, out, err, worldUsable);
    if (command == "watch") {
        WatchControl c = control;
        if (!c.wait) c.wait = Sleep;
        return RunWatch(args, out, err, worldUsable, c);
    }
    if (command == "autostart") return RunAutostart(args, out, err);
    err << "zellportctl: unknown command '" << command << "'\n" << kUsageText;
    return kCtlUsage;
}

}  // namespace zp::cli
