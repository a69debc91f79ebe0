// zellportctl mark PORT on|off: the R mark of a device given to a computer, as the right
// click on it in that computer's tile sets or clears it.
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

// The words are checked before the switch is visited, so a bad command line gives a usage error
// whatever state the switch is in.
int RunMark(const std::vector<std::string>& words, std::ostream& out, std::ostream& err,
            const WorldCheck& worldUsable) {
    using namespace SwitchValues;
    // TakeJsonFlag works on a copy and takes the flag out, so the count below sees only the port
    // and the on or off word.
    std::vector<std::string> args = words;
    const bool asJson = TakeJsonFlag(args);
    if (args.size() != 2) return UsageError(err, "mark", "needs a port and on or off");
    const std::optional<int> port = ParseOneToFour(args[0]);
    if (!port) return UsageError(err, "mark", "port '" + args[0] + "' is not 1..4");
    if (args[1] != "on" && args[1] != "off") return UsageError(err, "mark", "'" + args[1] + "' is not on or off");
    // An index 0..3, not the number typed: "3" gives 2, and the messages add the 1 again.
    const int i = *port;
    const bool on = args[1] == "on";

    return VisitSwitch(worldUsable, [&](const OpenSwitch& sw) -> int {
        const SwitchReading reading(sw.values);
        const std::int32_t device = reading.D(i);
        GestureReport report{"mark", i, std::nullopt, DeviceOnPort(sw.values, i), "", {}};
        // Refusals are plain lines on err even with --json; the report is printed only on the two
        // paths that end in kCtlDone.
        if (!DeviceAttached(reading.A(i))) return Refuse(err, "mark", i, "nothing is attached");
        if (KindBits(device) == KindDefaultPrinter) return Refuse(err, "mark", i, "the default printer carries no R mark");
        // Refuses owner 0, the hub box, and also any stored owner value beyond 4.
        if (OwnerComputer(device) < 1 || OwnerComputer(device) > 4)
            return Refuse(err, "mark", i, "the R mark is for a device given to a computer, and this one is in the hub box");
        const std::string state = on ? "on" : "off";
        // Nothing is sent when the mark is already as asked; with no writes in the report, JSON
        // shows "changed": false.
        if (HasRedMark(device) == on) {
            report.sentence = report.device + " has its R mark " + state + " already";
            PrintGestureReport(report, asJson, out);
            return kCtlDone;
        }
        const switching::DeviceValueWrite w = switching::WriteMark(sw.controller, sw.values, i, on);
        if (!w.sent) return WriteFailed(err, "mark", i, "the R mark");
        // Recorded only after w.sent, so the report never lists a write the controller did not
        // take.
        report.writes.push_back({DeviceUsage(i), static_cast<int>(w.value)});
        report.sentence = report.device + " R mark " + state;
        PrintGestureReport(report, asJson, out);
        return kCtlDone;
    }, err);
}

}  // namespace zp::cli
