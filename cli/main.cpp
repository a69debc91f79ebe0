#include <csignal>
#include <iostream>

#include <atomic>
#include <chrono>
#include <thread>

#include "cli/CtlCommand.h"
#include "backends/BackendChoice.h"

namespace {

std::atomic<int> interrupted{0};

void OnInterrupt(int) { interrupted = 1; }

// watch ends on Ctrl-C or a termination request, within a tenth of a second.
zp::cli::WatchControl InterruptibleWatch() {
    struct sigaction action{};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    return {[] { return interrupted.load() != 0; },
            [](int ms) {
                const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
                while (interrupted.load() == 0 && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }};
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (zp::cli::NeedsNoSwitch(words)) return zp::cli::RunCtlCommandLine(words, std::cout, std::cerr);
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
                                      [&backends](std::string& why) { return backends.WorldUsable(why); },
                                      InterruptibleWatch());
}
