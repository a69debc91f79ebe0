// What a gesture subcommand did, printed as one sentence or one JSON object, and the
// one line of a refusal.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zp::cli {

struct SentWrite {
    int usage;
    int value;
};

struct GestureReport {
    std::string command;
    int port = 0;                  // index 0..3
    std::optional<int> pc;         // index 0..3, for assign
    std::string device;            // what the port holds, in words
    std::string sentence;          // what happened, after "port N: "
    std::vector<SentWrite> writes; // in the order sent; none when there was nothing to do
};

void PrintGestureReport(const GestureReport& report, bool asJson, std::ostream& out);

// "zellportctl COMMAND: port N: why" on err; the exit code of a refused gesture.
int Refuse(std::ostream& err, const std::string& command, int port, const std::string& why);

// A write the controller did not take: the switch does not answer.
int WriteFailed(std::ostream& err, const std::string& command, int port, const std::string& what);

}  // namespace zp::cli
