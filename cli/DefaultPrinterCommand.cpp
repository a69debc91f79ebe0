// zellportctl default-printer PORT: the double click on a printer in the hub box, which
// makes it the default USB printer of every computer on the switch. The windows take it
// from the switch on their next tick (and make it the system's default printer there).
#include <ostream>

#include "cli/CommandWords.h"
#include "cli/CtlCommand.h"
#include "cli/GestureReport.h"
#include "cli/SwitchVisit.h"
#include "hubctl/SwitchReading.h"
#include "model/DeviceKind.h"
#include "model/SwitchValues.h"
#include "monitor/SwitchActions.h"

namespace zp::cli {

// Parses the words into one port index and the JSON flag, then does the rest inside VisitSwitch,
// whose callback runs only while the switch is open and its values are read. The judgement and the
// write both use that single reading. A refusal or a failed write goes to err, a finished gesture
// to out, and the callback's exit code becomes the command's.
int RunDefaultPrinter(const std::vector<std::string>& words, std::ostream& out, std::ostream& err,
                      const WorldCheck& worldUsable) {
    using namespace SwitchValues;
    // A copy, because TakeJsonFlag removes words from it; the size test below then counts only
    // what is left, so --json may stand before or after the port.
    std::vector<std::string> args = words;
    const bool asJson = TakeJsonFlag(args);
    if (args.size() != 1) return UsageError(err, "default-printer", "needs one port");
    const std::optional<int> port = ParseOneToFour(args[0]);
    if (!port) return UsageError(err, "default-printer", "port '" + args[0] + "' is not 1..4");
    const int i = *port;

    return VisitSwitch(worldUsable, [&](const OpenSwitch& sw) -> int {
        const SwitchReading reading(sw.values);
        const std::int32_t device = reading.D(i);
        GestureReport report{"default-printer", i, std::nullopt, DeviceOnPort(sw.values, i), "", {}};
        // Read only in the AnotherIsTheDefault case, as an index from 0: 2 is printed as port 3.
        std::int32_t other = -1;
        // Every case but Allowed returns, so the write below is reached only with permission.
        switch (switching::JudgeDefaultPrinter(sw.values, i, other)) {
        case switching::DefaultPrinterChoice::NothingAttached:
            return Refuse(err, "default-printer", i, "nothing is attached");
        case switching::DefaultPrinterChoice::AlreadyTheDefault:
            // Repeating the gesture succeeds with an empty list of writes.
            report.sentence = "printer is the default printer already";
            PrintGestureReport(report, asJson, out);
            return kCtlDone;
        case switching::DefaultPrinterChoice::NotAPrinter:
            return Refuse(err, "default-printer", i, "holds a " + report.device + ", not a printer");
        case switching::DefaultPrinterChoice::GivenAway:
            // No + 1 here: owner 0 means the hub box, so computers already count from 1.
            return Refuse(err, "default-printer", i,
                          "the printer is given to PC " + std::to_string(OwnerComputer(device)) + "; release it first");
        case switching::DefaultPrinterChoice::AnotherIsTheDefault:
            return Refuse(err, "default-printer", i,
                          "the printer on port " + std::to_string(other + 1) + " is the default printer");
        case switching::DefaultPrinterChoice::Allowed: break;
        }
        const switching::DeviceValueWrite w = switching::WriteDefaultPrinter(sw.controller, sw.values, i);
        // Returns before the write is recorded, so no report lists a value that was not sent.
        if (!w.sent) return WriteFailed(err, "default-printer", i, "the default printer");
        report.writes.push_back({DeviceUsage(i), static_cast<int>(w.value)});
        report.sentence = "printer is now the default printer";
        PrintGestureReport(report, asJson, out);
        return kCtlDone;
    }, err);
}

}  // namespace zp::cli
