/*
 * Turns the words of one editing subcommand into a change of the world file. Parsing needs no
 * world: it yields a Parsed whose edit is run later, when RunEdit hands it to StateFile::Update.
 * Wrong words are therefore reported, with exit code 2, before the file is touched, while an edit
 * that fails gives 1. The success text is prepared during parsing but printed only after Update
 * has returned true.
 */
#include <functional>
#include <ostream>

#include "sim/StateFile.h"
#include "sim/WorldEdits.h"
#include "sim/tool/SimCommand.h"
#include "sim/tool/Words.h"

namespace zp::sim::tool {
namespace {

using Edit = std::function<bool(World&, std::string&)>;

// The edit may be run only when usage and problem are both empty; otherwise it is an empty
// function. The default on problem lets the three-value returns below leave it out.
struct Parsed {
    Edit edit;
    std::string done;     // what to print once it is done
    std::string usage;    // set when the words are wrong
    std::string problem = {};  // set when a word is of the right kind but its value is not
};

Parsed Problem(std::string text) { return {{}, {}, {}, std::move(text)}; }

std::optional<FaultKind> FaultKindOf(const std::string& word) {
    if (word == "read") return FaultKind::Read;
    if (word == "write") return FaultKind::Write;
    if (word == "open") return FaultKind::Open;
    return std::nullopt;
}

// Takes the words by value because it cuts out --switch and its port, so the option may stand
// anywhere and the rest can be checked by count. For example, "read --switch 2 next 3" becomes
// "read next 3", which is three words.
Parsed ParseFault(std::vector<std::string> a) {
    std::string switchPath;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--switch") {
            if (i + 1 >= a.size()) return Problem("--switch takes the port of a cascaded switch");
            switchPath = a[i + 1];
            // The word "top" is no port path but is accepted here and passed on to ResolveSwitch
            // as it stands.
            if (std::string error; !IsPortPath(switchPath, error) && switchPath != "top") return Problem(error);
            a.erase(a.begin() + static_cast<long>(i), a.begin() + static_cast<long>(i) + 2);
            // Only the first --switch is taken out; a second one stays among the words and fails
            // the checks below.
            break;
        }
    }
    const std::string usage = "fault read|write|open next N | rate R, or fault clear [read|write|open]";
    // Wraps an edit so that the switch is looked up when the edit runs, since no world is at hand
    // during parsing. If ResolveSwitch fails, f is not called and the error is the one
    // ResolveSwitch left. Both captures are copies because the edit outlives this function.
    auto onSwitch = [switchPath](std::function<bool(World&, int, std::string&)> f) {
        return [switchPath, f](World& w, std::string& error) {
            int sw = 0;
            return ResolveSwitch(w, switchPath, sw, error) && f(w, sw, error);
        };
    };
    if (!a.empty() && a[0] == "clear") {
        if (a.size() == 1)
            return {onSwitch([](World& w, int sw, std::string&) { return ClearFaults(w, sw); }), "all faults cleared", {}};
        // The count is tested before a[1] is read. Extra words give no kind and so end in the
        // usage text, as an unknown kind does.
        std::optional<FaultKind> kind = a.size() == 2 ? FaultKindOf(a[1]) : std::nullopt;
        if (!kind) return {{}, {}, usage};
        FaultChange change{*kind, FaultChange::Mode::Clear, 0, 0.0};
        return {onSwitch([change](World& w, int sw, std::string& e) { return SetFault(w, sw, change, e); }),
                a[1] + " faults cleared", {}};
    }
    std::optional<FaultKind> kind = a.size() == 3 ? FaultKindOf(a[0]) : std::nullopt;
    if (!kind) return {{}, {}, usage};
    // Mode::Next is the starting value, so only the rate branch has to set the mode.
    FaultChange change{*kind, FaultChange::Mode::Next, 0, 0.0};
    if (a[1] == "next") {
        // The upper limit fits in 32 bits, so the cast below loses nothing.
        std::optional<long long> n = Integer(a[2], 0, 1000000000);
        if (!n) return Problem("next takes a count 0..1000000000");
        change.next = static_cast<std::uint32_t>(*n);
    } else if (a[1] == "rate") {
        std::optional<double> r = Fraction(a[2]);
        if (!r) return Problem("rate takes a number 0..1");
        change.mode = FaultChange::Mode::Rate;
        change.rate = *r;
    } else {
        return {{}, {}, usage};
    }
    return {onSwitch([change](World& w, int sw, std::string& e) { return SetFault(w, sw, change, e); }),
            a[0] + " fault set", {}};
}

// Each branch checks the number of words before it indexes them, and the edits capture copies
// because they run after this function has returned. A command that matches no branch is parsed as
// a fault, so callers must pass only the eight editing commands.
Parsed ParseWords(const std::string& command, const std::vector<std::string>& a) {
    // Gives an empty string when the count is right and the usage text otherwise, so the result
    // can go straight into Parsed::usage.
    auto count = [&](std::size_t n, const char* usage) -> std::string {
        return a.size() == n ? std::string() : std::string(usage);
    };
    if (command == "plug") {
        if (auto u = count(2, "plug PORT PRESET"); !u.empty()) return {{}, {}, u};
        return {[a](World& w, std::string& e) { return PlugDevice(w, a[0], a[1], e); },
                a[1] + " plugged into port " + a[0], {}};
    }
    if (command == "unplug") {
        if (auto u = count(1, "unplug PORT"); !u.empty()) return {{}, {}, u};
        return {[a](World& w, std::string& e) { return UnplugDevice(w, a[0], e); }, "port " + a[0] + " unplugged", {}};
    }
    if (command == "switch") {
        std::optional<int> pc = a.size() == 2 ? ComputerNumber(a[1]) : std::nullopt;
        if (!pc) return {{}, {}, "switch PORT PC (PC 1..4)"};
        return {[a, pc](World& w, std::string& e) { return SwitchPortTo(w, a[0], *pc, e); },
                "port " + a[0] + " switched to PC " + a[1], {}};
    }
    if (command == "busy") {
        std::optional<bool> on = a.size() == 2 ? OnOff(a[1]) : std::nullopt;
        if (!on) return {{}, {}, "busy PORT on|off"};
        const bool busy = *on;  // captured as a plain bool: gcc -O2 misreads a captured optional
        return {[a, busy](World& w, std::string& e) { return SetBusy(w, a[0], busy, e); },
                "port " + a[0] + " busy " + a[1], {}};
    }
    if (command == "cable" || command == "power") {
        std::optional<int> pc = a.size() == 2 ? ComputerNumber(a[0]) : std::nullopt;
        std::optional<bool> on = a.size() == 2 ? OnOff(a[1]) : std::nullopt;
        // One branch serves both commands, so the usage text starts with the command that was
        // typed.
        if (!pc || !on) return {{}, {}, command + " PC on|off (PC 1..4)"};
        const int computer = *pc;
        const bool enable = *on;
        if (command == "cable")
            return {[computer, enable](World& w, std::string& e) { return SetCable(w, computer, enable, e); },
                    "cable of PC " + a[0] + (enable ? " plugged in" : " pulled"), {}};
        return {[computer, enable](World& w, std::string& e) { return SetPower(w, computer, enable, e); },
                "PC " + a[0] + " switched " + a[1], {}};
    }
    if (command == "print") {
        // The document is optional, so two or three words are right; a document name with spaces
        // must arrive as one word.
        std::optional<int> pc = (a.size() == 2 || a.size() == 3) ? ComputerNumber(a[0]) : std::nullopt;
        if (!pc) return {{}, {}, "print PC PRINTER [DOCUMENT]"};
        std::string document = a.size() == 3 ? a[2] : "Untitled";
        return {[a, pc, document](World& w, std::string& e) { return QueuePrintJob(w, *pc, a[1], document, e); },
                "job queued on " + a[1] + " of PC " + a[0], {}};
    }
    return ParseFault(a);
}

// A port that no switch can have is a wrong command line, like a computer 5; a port the
// world lacks (2.3 with nothing on port 2) is the world's refusal.
Parsed Parse(const std::string& command, const std::vector<std::string>& a) {
    Parsed parsed = ParseWords(command, a);
    const bool takesPort = command == "plug" || command == "unplug" || command == "switch" || command == "busy";
    // The path is checked only when nothing else is wrong, so a usage text is never joined by a
    // second message. The commands left out of takesPort name a computer, already checked by
    // ComputerNumber, or are faults, which check their own --switch.
    if (parsed.usage.empty() && parsed.problem.empty() && takesPort && !a.empty()) {
        std::string error;
        if (!IsPortPath(a[0], error)) parsed.problem = error;
    }
    return parsed;
}

}  // namespace

int RunEdit(const std::string& command, Invocation& call) {
    Parsed parsed = Parse(command, call.args);
    if (!parsed.usage.empty()) {
        call.err << "usage: zellport-sim " << parsed.usage << "\n";
        return kUsage;
    }
    if (!parsed.problem.empty()) {
        call.err << "zellport-sim " << command << ": " << parsed.problem << "\n";
        return kUsage;
    }
    std::string error;
    // An edit that returns false leaves its reason in error, which is printed here after the
    // command's name.
    if (!StateFile(call.worldPath).Update(parsed.edit, error)) {
        call.err << "zellport-sim " << command << ": " << error << "\n";
        return kFailed;
    }
    call.out << parsed.done << "\n";
    return kDone;
}

}  // namespace zp::sim::tool
