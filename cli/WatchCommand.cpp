// zellportctl watch: reads the switch every interval and prints one line (or one JSON
// object) per change of its values, until interrupted.
#include <chrono>
#include <ctime>
#include <optional>
#include <ostream>

#include <nlohmann/json.hpp>

#include "cli/CommandWords.h"
#include "cli/CtlCommand.h"
#include "cli/SwitchChanges.h"
#include "cli/SwitchVisit.h"

namespace zp::cli {
namespace {

constexpr int kDefaultIntervalMs = 1000;
constexpr int kMinIntervalMs = 50;
constexpr int kMaxIntervalMs = 60000;

std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// Flushes after each line, so a reader on a pipe sees a change at once. In JSON the time is that
// of printing, and the port counts from one: port 0 is written as 1, while -1 leaves the field
// out.
void Print(const SwitchChange& c, bool asJson, std::ostream& out) {
    if (!asJson) {
        out << c.text << std::endl;
        return;
    }
    nlohmann::json j = {{"time", UtcNow()}, {"event", c.event}, {"text", c.text}};
    if (c.port >= 0) j["port"] = c.port + 1;
    if (c.pc > 0) j["pc"] = c.pc;
    if (!c.device.empty()) j["device"] = c.device;
    out << j.dump() << std::endl;
}

// Takes plain digits only, so a sign, blank or unit is refused. Six digits at most keep ms at or
// below 999999, so it cannot overflow before the range check; "250" builds up as 2, 25, 250.
std::optional<int> ParseInterval(const std::string& word) {
    if (word.empty() || word.size() > 6) return std::nullopt;
    int ms = 0;
    for (char ch : word) {
        if (ch < '0' || ch > '9') return std::nullopt;
        ms = ms * 10 + (ch - '0');
    }
    if (ms < kMinIntervalMs || ms > kMaxIntervalMs) return std::nullopt;
    return ms;
}

}  // namespace

int RunWatch(const std::vector<std::string>& words, std::ostream& out, std::ostream& err,
             const WorldCheck& worldUsable, const WatchControl& control) {
    std::vector<std::string> args = words;
    const bool asJson = TakeJsonFlag(args);
    int interval = kDefaultIntervalMs;
    for (std::size_t k = 0; k < args.size(); ++k) {
        // An --interval with no word after it is refused here too; when it is given twice, the
        // later value wins.
        if (args[k] != "--interval" || k + 1 == args.size())
            return UsageError(err, "watch", "unexpected '" + args[k] + "'");
        const std::optional<int> ms = ParseInterval(args[++k]);
        if (!ms)
            return UsageError(err, "watch", "interval '" + args[k] + "' is not " + std::to_string(kMinIntervalMs) +
                                                 ".." + std::to_string(kMaxIntervalMs) + " ms");
        interval = *ms;
    }

    // The first reading is the one the changes are told against; without it there is
    // nothing to watch.
    std::optional<HubFeatures> last;
    std::string problem;
    // Runs only on a successful visit, so last keeps the previous good reading through an outage.
    auto read = [&](const OpenSwitch& sw) {
        last = sw.values;
        return kCtlDone;
    };
    const int code = VisitSwitch(worldUsable, read, problem);
    if (code != kCtlDone) {
        err << "zellportctl: " << problem << "\n";
        return code;
    }
    bool reachable = true;
    while (!(control.stopRequested && control.stopRequested())) {
        control.wait(interval);
        // The wait may end early on a stop request; checking again avoids one more visit to the
        // switch.
        if (control.stopRequested && control.stopRequested()) break;
        // Copied before the visit, because read overwrites last.
        const HubFeatures before = *last;
        if (VisitSwitch(worldUsable, read, problem) != kCtlDone) {
            // Told once per outage: further failed visits stay silent until the switch is back.
            if (reachable) Print({"lost", -1, 0, "", "switch not reachable: " + problem}, asJson, out);
            reachable = false;
            continue;
        }
        if (!reachable) Print({"back", -1, 0, "", "switch reachable again"}, asJson, out);
        reachable = true;
        // After an outage, before is still the reading from before the loss, so changes made
        // meanwhile are reported now.
        for (const SwitchChange& c : DescribeChanges(before, *last)) Print(c, asJson, out);
    }
    return kCtlDone;
}

}  // namespace zp::cli
