/*
 * Reads the options in front of the subcommand, finds the world file and hands the remaining words
 * to the function for that subcommand. Options count only up to the first word without a leading
 * dash; everything after the subcommand's name belongs to the subcommand. The help and the preset
 * list come before the check for a world file, because they work without one. What the subcommand
 * returns becomes the exit code.
 */
#include <ostream>

#include "ZellportVersion.h"
#include "sim/tool/SimCommand.h"

namespace zp::sim::tool {
namespace {

// Printed to out when help is asked for and to err when the command line is wrong, so that output
// piped elsewhere holds no complaint.
const char* const kUsageText =
    "usage: zellport-sim [--world FILE] COMMAND [ARGUMENTS]\n"
    "       zellport-sim -h | --help | --version\n"
    "The world file is FILE, or the file that ZELLPORT_SIM names.\n"
    "Ports and computers are numbered 1..4; 2.3 is port 3 of the switch plugged into port 2.\n"
    "\n"
    "  new [--computers N] [--force]    a new world of N computers (default 4) on one switch\n"
    "  plug PORT PRESET                 plug a device preset (see: presets) into a port\n"
    "  unplug PORT                      unplug what is on a port\n"
    "  switch PORT PC                   switch a port to a computer, as the switch's button does\n"
    "  busy PORT on|off                 the printer on a port reports busy\n"
    "  cable PC on|off                  plug or pull the switch's cable at a computer\n"
    "  power PC on|off                  switch a computer on or off\n"
    "  fault read|write|open next N [--switch PORT]   the next N feature report reads or writes,\n"
    "                                   or controller opens, fail\n"
    "  fault read|write|open rate R [--switch PORT]   each call fails with probability R\n"
    "  fault clear [read|write|open] [--switch PORT]  no more failures\n"
    "  print PC PRINTER [DOCUMENT]      queue a print job on a computer's printer\n"
    "  show [--json]                    the world, the switch values decoded, what each computer sees\n"
    "  presets                          the device presets\n"
    "\n"
    "A port may be switched to a computer that is not cabled, as on the switch itself.\n"
    "Exit status: 0 done; 1 the world refused the change (nothing on that port, no such\n"
    "computer or printer in this world) or the world file cannot be used; 2 the command line\n"
    "is wrong (unknown command or option, a word missing, a port or computer not 1..4).\n";

}  // namespace

int RunSimCommandLine(const std::vector<std::string>& words, const char* worldFromEnvironment,
                      std::ostream& out, std::ostream& err) {
    // The variable may be unset, and a std::string must not be built from a null pointer. A later
    // --world replaces this value, and the last --world wins.
    std::string world = worldFromEnvironment ? worldFromEnvironment : "";
    std::size_t at = 0;
    // Searching backwards from position 0 can match only at the start, so this tests for a leading
    // dash. A lone "-" is also taken as an option and refused below.
    while (at < words.size() && words[at].rfind("-", 0) == 0) {
        if (words[at] == "--help" || words[at] == "-h") {
            out << kUsageText;
            return kDone;
        }
        if (words[at] == "--version") {
            out << "zellport-sim " << ZELLPORT_VERSION << "\n";
            return kDone;
        }
        if (words[at] == "--world") {
            if (at + 1 == words.size()) {
                err << "zellport-sim: --world needs a FILE\n" << kUsageText;
                return kUsage;
            }
            // The next word is taken whatever it looks like, so a file name may begin with a dash.
            world = words[at + 1];
            at += 2;
            continue;
        }
        err << "zellport-sim: unknown option '" << words[at] << "'\n" << kUsageText;
        return kUsage;
    }
    if (at == words.size()) {
        err << kUsageText;
        return kUsage;
    }
    std::string command = words[at];
    // With "--world f plug 2 x", at is 2 and the arguments are "2" and "x". Since at is below the
    // size here, the range is valid, and it is empty when nothing follows the command.
    Invocation call{world, std::vector<std::string>(words.begin() + static_cast<long>(at) + 1, words.end()), out, err};
    if (command == "help") {
        out << kUsageText;
        return kDone;
    }
    if (command == "presets") return RunPresets(call);
    // This comes before the command's name is checked, so an unknown command without a world file
    // gets this message, with the same exit code.
    if (call.worldPath.empty()) {
        err << "zellport-sim: no world file: give --world FILE or set ZELLPORT_SIM\n";
        return kUsage;
    }
    if (command == "new") return RunNew(call);
    if (command == "show") return RunShow(call);
    // These names must match the branches of ParseWords, which takes any command it does not know
    // for a fault.
    for (const char* edit : {"plug", "unplug", "switch", "busy", "cable", "power", "fault", "print"})
        if (command == edit) return RunEdit(command, call);
    err << "zellport-sim: unknown command '" << command << "'\n" << kUsageText;
    return kUsage;
}

}  // namespace zp::sim::tool
