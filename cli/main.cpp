#include <iostream>

#include "cli/CtlCommand.h"
#include "backends/BackendChoice.h"

int main(int argc, char** argv) {
    std::string error;
    std::optional<zp::BackendSettings> settings = zp::BackendChoice::SettingsFromEnvironment(error);
    if (!settings) {
        std::cerr << "zellportctl: " << error << "\n";
        return zp::cli::kCtlUsage;
    }
    zp::BackendChoice backends(*settings);
    int code = zp::cli::RunCtlCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    // On the simulator "no switch" may only mean that the world file is unusable: say so.
    if (code == zp::cli::kCtlNoSwitch && !backends.WorldUsable(error)) {
        std::cerr << "zellportctl: " << error << "\n";
        return zp::cli::kCtlFailed;
    }
    return code;
}
