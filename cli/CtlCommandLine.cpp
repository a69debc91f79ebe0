/*
 * Turns the words of a command line into one handler call and an exit code. A constexpr table has
 * a row per subcommand, and dispatch, help text and usage lines are read from it, so a new row
 * reaches them together. RunCtlCommandLine settles empty, help and version requests first, then
 * finds the row and passes its handler the remaining words with a CtlContext. IsInformationRequest
 * and NeedsNoSwitch look at the same words but run nothing, so a caller can ask them before any
 * switch is opened.
 */
#include <chrono>
#include <ostream>
#include <thread>

#include "ZellportVersion.h"
#include "cli/CtlCommand.h"
#include "cli/Subcommands.h"

namespace zp::cli {
namespace {

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The caller's control is const, so the default goes into a copy. Only an empty wait is replaced
// by the real sleep; a caller that brings its own wait keeps it and decides how time passes.
int WatchWithDefaults(const std::vector<std::string>& args, const CtlContext& c) {
    WatchControl control = c.control;
    if (!control.wait) control.wait = Sleep;
    return RunWatch(args, c.out, c.err, c.worldUsable, control);
}

// The one description of the subcommands: --help prints it, the manual page and the
// completion follow it.
constexpr Subcommand kSubcommands[] = {
    {"status", "status [--json]", "the switch values decoded, and what this computer sees on each port", true,
     [](const std::vector<std::string>& a, const CtlContext& c) { return RunStatus(a, c.out, c.err, c.worldUsable); }},
    {"assign", "assign PORT PC [--json]",
     "give the device on PORT to computer PC, as dragging it onto PC's tile:\n"
     "the switch connects the port to PC, and PC is recorded as its owner",
     true,
     [](const std::vector<std::string>& a, const CtlContext& c) { return RunAssign(a, c.out, c.err, c.worldUsable); }},
    {"release", "release PORT [--json]", "take the device back into the hub box (the port stays where it is)", true,
     [](const std::vector<std::string>& a, const CtlContext& c) { return RunRelease(a, c.out, c.err, c.worldUsable); }},
    {"mark", "mark PORT on|off [--json]", "set or clear the R mark of a device given to a computer", true,
     [](const std::vector<std::string>& a, const CtlContext& c) { return RunMark(a, c.out, c.err, c.worldUsable); }},
    {"default-printer", "default-printer PORT [--json]",
     "make the printer on PORT the default USB printer, which follows\n"
     "print jobs to the computer that prints",
     true,
     [](const std::vector<std::string>& a, const CtlContext& c) {
         return RunDefaultPrinter(a, c.out, c.err, c.worldUsable);
     }},
    {"watch", "watch [--json] [--interval MS]",
     "one line (or JSON object) per change of the switch's values, until\n"
     "interrupted; the switch is read every MS milliseconds (50..60000,\n"
     "default 1000), so a change undone between two readings is not told",
     true, WatchWithDefaults},
    {"autostart", "autostart on|off", "start Zellport when you log in (the XDG autostart entry), or not", false,
     [](const std::vector<std::string>& a, const CtlContext& c) { return RunAutostart(a, c.out, c.err); }},
};

const char* const kUsageHead =
    "usage: zellportctl COMMAND [ARGUMENTS]\n"
    "       zellportctl --help | --version\n"
    "Ports and computers are numbered 1..4.\n"
    "\n";

// The exit codes are written out by hand here, so a change to the kCtl constants needs the same
// change in this text.
const char* const kUsageTail =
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

// The help starts in this column; a longer usage line has a line of its own.
constexpr std::size_t kHelpColumn = 29;

// Exact, case-sensitive match. The pointer goes into the static table and stays valid for the
// whole run; an unknown name gives nullptr, which callers must test.
const Subcommand* Find(std::string_view name) {
    for (const Subcommand& s : kSubcommands)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace

std::span<const Subcommand> Subcommands() { return kSubcommands; }

std::string_view UsageLine(std::string_view name) {
    const Subcommand* s = Find(name);
    return s ? s->usage : std::string_view();
}

std::string UsageText() {
    std::string text = kUsageHead;
    for (const Subcommand& s : kSubcommands) {
        std::string line = "  " + std::string(s.usage);
        // line already holds two leading spaces, and the 2 keeps at least two blanks before the
        // help column. "assign PORT PC [--json]" makes 25, and 27 fits within 29; "default-printer
        // PORT [--json]" makes 31, and 33 does not, so it is written out alone and its help starts
        // on the next line.
        if (line.size() + 2 > kHelpColumn) {
            text += line + "\n";
            line.clear();
        }
        std::string_view help = s.help;
        // One help line per pass. A row must have some help text, since a short usage line is
        // written only together with the first help line.
        while (!help.empty()) {
            const std::size_t end = help.find('\n');
            // Pads behind the usage on the first pass; after a clear() it makes a full indent of
            // 29 blanks for the following help lines.
            line.resize(kHelpColumn, ' ');
            line += help.substr(0, end);
            text += line + "\n";
            line.clear();
            // Without a further "\n", substr(0, npos) has taken all the rest, and the empty view
            // ends the loop.
            help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
        }
    }
    return text + kUsageTail;
}

// Only the first word counts: "status --help" is not an information request. The words must stay
// in step with those RunCtlCommandLine answers itself.
bool IsInformationRequest(const std::vector<std::string>& words) {
    if (words.empty()) return false;
    const std::string& w = words[0];
    return w == "--help" || w == "-h" || w == "help" || w == "--version";
}

bool NeedsNoSwitch(const std::vector<std::string>& words) {
    if (IsInformationRequest(words)) return true;
    // No words and an unknown command both end in nullptr and so in false, although
    // RunCtlCommandLine answers them without a handler.
    const Subcommand* s = words.empty() ? nullptr : Find(words[0]);
    return s != nullptr && !s->needsSwitch;
}

int RunCtlCommandLine(const std::vector<std::string>& words, std::ostream& out, std::ostream& err,
                      const WorldCheck& worldUsable, const WatchControl& control) {
    if (words.empty()) {
        // Help nobody asked for is an error: it goes to err with the usage code, whereas a
        // requested help goes to out with kCtlDone.
        err << UsageText();
        return kCtlUsage;
    }
    const std::string& command = words[0];
    if (command == "--help" || command == "-h" || command == "help") {
        out << UsageText();
        return kCtlDone;
    }
    if (command == "--version") {
        out << "zellportctl " << ZELLPORT_VERSION << "\n";
        return kCtlDone;
    }
    const Subcommand* s = Find(command);
    if (s == nullptr) {
        err << "zellportctl: unknown command '" << command << "'\n" << UsageText();
        return kCtlUsage;
    }
    // words is not empty here, so begin() + 1 is valid; "mark 2 on" leaves {"2", "on"}.
    const std::vector<std::string> args(words.begin() + 1, words.end());
    // The context holds references and is a temporary that lives until run returns, so a handler
    // must not keep it.
    return s->run(args, CtlContext{out, err, worldUsable, control});
}

}  // namespace zp::cli
