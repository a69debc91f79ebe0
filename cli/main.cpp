#include <iostream>

#include "cli/CtlCommand.h"
#include "platform/choice/BackendChoice.h"

int main(int argc, char** argv) {
    std::string error;
    std::optional<zp::BackendSettings> settings = zp::BackendChoice::SettingsFromEnvironment(error);
    if (!settings) {
        std::cerr << "zellportctl: " << error << "\n";
        return zp::cli::kCtlUsage;
    }
    zp::BackendChoice backends(*settings);
    return zp::cli::RunCtlCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
