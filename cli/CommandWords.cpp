/*
 * Parses the words the gesture subcommands have in common, names the device on a port and prints
 * usage errors.
 */
#include "cli/CommandWords.h"

#include <algorithm>

#include "cli/CtlCommand.h"
#include "cli/Subcommands.h"
#include "hubctl/SwitchReading.h"
#include "model/DeviceKind.h"
#include "model/SwitchValues.h"

namespace zp::cli {

std::optional<int> ParseOneToFour(const std::string& word) {
    if (word.size() != 1 || word[0] < '1' || word[0] > '4') return std::nullopt;
    return word[0] - '1';
}

bool TakeJsonFlag(std::vector<std::string>& args) {
    // std::remove only moves the kept words forward; the erase below drops the tail, so repeated
    // flags all go.
    const auto end = std::remove(args.begin(), args.end(), std::string("--json"));
    const bool found = end != args.end();
    args.erase(end, args.end());
    return found;
}

std::string DeviceOnPort(const HubFeatures& values, int port) {
    const SwitchReading reading(values);
    // Tested first because the kind bits are looked at only for an attached device.
    if (!SwitchValues::DeviceAttached(reading.A(port))) return "nothing";
    return std::string(::KindWord(SwitchValues::KindBits(reading.D(port))));
}

int UsageError(std::ostream& err, const std::string& command, const std::string& why) {
    err << "zellportctl " << command << ": " << why << " (usage: zellportctl " << UsageLine(command) << ")\n";
    return kCtlUsage;
}

}  // namespace zp::cli
