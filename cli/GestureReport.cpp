/*
 * Prints the outcome of a gesture command. Refuse and WriteFailed also return the exit code, so a
 * handler can return the call itself. Ports and computers come in as indexes 0..3 and are printed
 * as 1..4.
 */
#include "cli/GestureReport.h"

#include <nlohmann/json.hpp>

#include "cli/CtlCommand.h"

namespace zp::cli {

void PrintGestureReport(const GestureReport& report, bool asJson, std::ostream& out) {
    if (!asJson) {
        out << "port " << report.port + 1 << ": " << report.sentence << "\n";
        return;
    }
    nlohmann::json writes = nlohmann::json::array();
    for (const SentWrite& w : report.writes) writes.push_back({{"usage", w.usage}, {"value", w.value}});
    // "changed" follows from the writes alone: a report without any prints false and an empty
    // array.
    nlohmann::json j = {{"command", report.command}, {"port", report.port + 1}, {"device", report.device},
                        {"changed", !report.writes.empty()}, {"writes", writes}, {"text", report.sentence}};
    // The key is left out, not null, when the command names no computer.
    if (report.pc) j["pc"] = *report.pc + 1;
    out << j.dump() << "\n";
}

int Refuse(std::ostream& err, const std::string& command, int port, const std::string& why) {
    err << "zellportctl " << command << ": port " << port + 1 << ": " << why << "; nothing written\n";
    return kCtlRefused;
}

int WriteFailed(std::ostream& err, const std::string& command, int port, const std::string& what) {
    err << "zellportctl " << command << ": port " << port + 1 << ": the switch controller did not take " << what
        << "\n";
    return kCtlNoAnswer;
}

}  // namespace zp::cli
