// zellportctl release PORT: the drop of a computer's device into the hub box. Owner and
// R mark are cleared; no assign request, so the port stays with the computer that has it.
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

int RunRelease(const std::vector<std::string>& words, std::ostream& out, std::ostream& err,
               const WorldCheck& worldUsable) {
    using namespace SwitchValues;
    std::vector<std::string> args = words;
    const bool asJson = TakeJsonFlag(args);
    if (args.size() != 1) return UsageError(err, "release", "needs one port");
    const std::optional<int> port = ParseOneToFour(args[0]);
    if (!port) return UsageError(err, "release", "port '" + args[0] + "' is not 1..4");
    const int i = *port;

    return VisitSwitch(worldUsable, [&](const OpenSwitch& sw) -> int {
        const SwitchReading reading(sw.values);
        const std::int32_t device = reading.D(i);
        GestureReport report{"release", i, std::nullopt, DeviceOnPort(sw.values, i), "", {}};
        if (!DeviceAttached(reading.A(i))) return Refuse(err, "release", i, "nothing is attached");
        if (KindBits(device) == KindDefaultPrinter)
            return Refuse(err, "release", i, "the default printer stays where it is");
        // A busy printer is not taken from the computer that prints on it.
        if (KindBits(device) == KindPrinter && PrinterBusy(reading.A(i)))
            return Refuse(err, "release", i, "the printer is busy");
        if (OwnerComputer(device) == 0) {
            report.sentence = report.device + " is already in the hub box";
            PrintGestureReport(report, asJson, out);
            return kCtlDone;
        }
        const switching::DeviceValueWrite w = switching::WriteReleased(sw.controller, sw.values, i);
        if (!w.sent) return WriteFailed(err, "release", i, "the cleared owner");
        report.writes.push_back({DeviceUsage(i), static_cast<int>(w.value)});
        report.sentence = report.device + " released into the hub box";
        PrintGestureReport(report, asJson, out);
        return kCtlDone;
    }, err);
}

}  // namespace zp::cli
