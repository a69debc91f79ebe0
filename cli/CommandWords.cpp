#include "cli/CommandWords.h"

#include <algorithm>
#include <array>

#include "cli/CtlCommand.h"
#include "hubctl/SwitchReading.h"
#include "model/SwitchValues.h"

namespace zp::cli {

std::optional<int> ParseOneToFour(const std::string& word) {
    if (word.size() != 1 || word[0] < '1' || word[0] > '4') return std::nullopt;
    return word[0] - '1';
}

bool TakeJsonFlag(std::vector<std::string>& args) {
    const auto end = std::remove(args.begin(), args.end(), std::string("--json"));
    const bool found = end != args.end();
    args.erase(end, args.end());
    return found;
}

std::string KindWord(std::int32_t kind) {
    // Indexed by the kind code 0..12.
    static constexpr std::array<const char*, 13> kWords = {
        "device",  "speaker", "mouse",  "keyboard", "game controller", "hub",     "storage device",
        "scanner", "camera",  "printer", "network adapter", "device", "printer",
    };
    return kind >= 0 && kind < static_cast<std::int32_t>(kWords.size()) ? kWords[static_cast<std::size_t>(kind)]
                                                                        : "device";
}

std::string DeviceOnPort(const HubFeatures& values, int port) {
    const SwitchReading reading(values);
    if (!SwitchValues::DeviceAttached(reading.A(port))) return "nothing";
    return KindWord(SwitchValues::KindBits(reading.D(port)));
}

int UsageError(std::ostream& err, const std::string& command, const std::string& why, const char* usage) {
    err << "zellportctl " << command << ": " << why << " (usage: zellportctl " << usage << ")\n";
    return kCtlUsage;
}

}  // namespace zp::cli
