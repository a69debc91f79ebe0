/*
 * Reaches the switch for one piece of work and turns each way of failing into an exit code with a
 * one-line problem. World check, search, controller and reading of the values follow in that
 * order, and the first to fail ends the visit before work is called. The stream overload runs the
 * other one and prints the problem it left, if there is one.
 */
#include "cli/SwitchVisit.h"

#include <ostream>

#include "cli/FoundSwitch.h"

namespace zp::cli {

int VisitSwitch(const WorldCheck& worldUsable, const SwitchWork& work, std::string& problem) {
    problem.clear();
    // On the simulator an unusable world file is the reason there is no switch.
    if (std::string why; worldUsable && !worldUsable(why)) {
        problem = why;
        return kCtlFailed;
    }
    // The handles passed to work belong to this session, which ends on return, so work must not
    // keep them.
    FoundSwitch session;
    switch (session.outcome()) {
    case FoundSwitch::Outcome::NoSwitch:
        problem = "no switch found on this computer (host controllers 0-9 and every further one that answers searched)";
        return kCtlNoSwitch;
    case FoundSwitch::Outcome::NoController:
        problem = session.controllerProblem();
        return kCtlNoController;
    case FoundSwitch::Outcome::Open:
        break;
    }
    OpenSwitch open;
    open.hub = session.hub();
    open.controller = session.controller();
    open.hostController = session.hostController();
    open.rootPort = session.rootPort();
    if (GetDEDOruFeatures(open.controller, &open.values) != 1) {
        problem = "the switch controller does not answer: reading the switch values failed";
        return kCtlNoAnswer;
    }
    return work(open);
}

int VisitSwitch(const WorldCheck& worldUsable, const SwitchWork& work, std::ostream& err) {
    std::string problem;
    const int code = VisitSwitch(worldUsable, work, problem);
    if (!problem.empty()) err << "zellportctl: " << problem << "\n";
    return code;
}

}  // namespace zp::cli
