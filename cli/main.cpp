#include <iostream>

#include "cli/CtlCommand.h"
#include "backends/BackendChoice.h"

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (zp::cli::IsInformationRequest(words)) return zp::cli::RunCtlCommandLine(words, std::cout, std::cerr);
    std::string error;
    std::optional<zp::BackendSettings> settings = zp::BackendChoice::SettingsFromEnvironment(error);
    if (!settings) {
        std::cerr << "zellportctl: " << error << "\n";
        return zp::cli::kCtlUsage;
    }
    zp::BackendChoice backends(*settings);
    // On the simulator an unusable world file is the reason there is no switch: it is
    // said before anything is looked for.
    return zp::cli::RunCtlCommandLine(words, std::cout, std::cerr,
                                      [&backends](std::string& why) { return backends.WorldUsable(why); });
}
