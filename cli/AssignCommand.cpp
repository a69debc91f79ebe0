// zellportctl assign PORT PC: the drag of the port's device onto computer PC's tile.
// The assign request first, then the owner, read afresh; a device handed on from
// another computer's tile leaves its R mark behind, one from the hub box keeps it.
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

// Turns both words into indexes 0..3 before the switch is touched, then does the gesture inside
// VisitSwitch's callback. Every refusal stands ahead of the first write, so a refused assign sends
// nothing. Messages and stored owners count from 1: "assign 2 3" gives i = 1 and n = 2, and the
// owner it compares and reports is 3.
int RunAssign(const std::vector<std::string>& words, std::ostream& out, std::ostream& err,
              const WorldCheck& worldUsable) {
    using namespace SwitchValues;
    std::vector<std::string> args = words;
    // Taken out before the count, so --json may stand anywhere among the words.
    const bool asJson = TakeJsonFlag(args);
    if (args.size() != 2) return UsageError(err, "assign", "needs a port and a computer");
    const std::optional<int> port = ParseOneToFour(args[0]);
    if (!port) return UsageError(err, "assign", "port '" + args[0] + "' is not 1..4");
    const std::optional<int> pc = ParseOneToFour(args[1]);
    if (!pc) return UsageError(err, "assign", "computer '" + args[1] + "' is not 1..4");
    const int i = *port;
    const int n = *pc;

    return VisitSwitch(worldUsable, [&](const OpenSwitch& sw) -> int {
        const SwitchReading reading(sw.values);
        const std::int32_t device = reading.D(i);
        GestureReport report{"assign", i, n, DeviceOnPort(sw.values, i), "", {}};
        if (!DeviceAttached(reading.A(i))) return Refuse(err, "assign", i, "nothing is attached");
        if (KindBits(device) == KindDefaultPrinter)
            return Refuse(err, "assign", i, "the default printer serves every computer and is not given to one");
        if (!ComputerConnected(reading.M(), n))
            return Refuse(err, "assign", i, "PC " + std::to_string(n + 1) + " is not connected to the switch");
        // Tested before the owner, so a busy printer is refused even when it already belongs to
        // the computer asked for.
        if (KindBits(device) == KindPrinter && PrinterBusy(reading.A(i)))
            return Refuse(err, "assign", i, "the printer is busy");
        const std::int32_t owner = OwnerComputer(device);
        // Nothing to move: this is success with an empty list of writes, and neither request is
        // sent.
        if (owner == n + 1) {
            report.sentence = report.device + " is already with PC " + std::to_string(n + 1);
            PrintGestureReport(report, asJson, out);
            return kCtlDone;
        }
        // An owner outside 1..4 means no computer holds the device, so its mark is kept; moving it
        // from PC 1 to PC 3 drops the mark.
        const auto mark = owner >= 1 && owner <= 4 ? switching::MarkOnGive::Drop : switching::MarkOnGive::Keep;
        if (!switching::SendAssignRequest(sw.controller, i, n))
            return WriteFailed(err, "assign", i, "the assign request");
        report.writes.push_back({AssignUsage(i), n + 1});
        const switching::DeviceValueWrite w = switching::RecordOwnerAfresh(sw.controller, i, n, mark);
        // The assign request has already gone out by now and is not taken back, so the failure
        // text names both halves.
        if (!w.sent) return WriteFailed(err, "assign", i, "the owner (the port is switched, the owner not recorded)");
        report.writes.push_back({DeviceUsage(i), static_cast<int>(w.value)});
        report.sentence = report.device + " now owned by PC " + std::to_string(n + 1);
        PrintGestureReport(report, asJson, out);
        return kCtlDone;
    }, err);
}

}  // namespace zp::cli
