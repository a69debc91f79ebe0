// Chooses the process's backends once, at start-up: the simulator as one computer of a
// world (ZELLPORT_SIM names the world file, ZELLPORT_SIM_PC the computer, 1 when
// unset), or the Linux backends, whose spooler is the CUPS server unless
// ZELLPORT_SPOOLER=none says there is none. The object owns what it installs and puts
// the previous backends back when it goes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Backends.h"
#include "platform/DeviceEvents.h"

namespace zp {

struct BackendSettings {
    std::string simWorld;   // empty: the Linux backends
    int simPc = 1;          // 1..4
    bool noSpooler = false; // Linux: no print system at all instead of CUPS
    bool cupsOnSim = false; // the simulator's USB side with the CUPS server's spooler
};

class BackendChoice {
public:
    // Reads the environment; none (with a reason) when ZELLPORT_SIM_PC is not 1..4 or
    // ZELLPORT_SPOOLER is neither cups nor none.
    static std::optional<BackendSettings> SettingsFromEnvironment(std::string& error);

    // Installs the chosen backends: the simulated computer's spooler with its other
    // backends; on Linux a spooler already in force, or the chosen one.
    explicit BackendChoice(const BackendSettings& settings);
    ~BackendChoice();
    BackendChoice(const BackendChoice&) = delete;
    BackendChoice& operator=(const BackendChoice&) = delete;

    bool simulated() const { return !settings_.simWorld.empty(); }
    const BackendSettings& settings() const { return settings_; }
    // Reports changes of this computer's USB tree.
    DeviceEventSource& events();
    // On the simulator: false, with the reason, while the world file cannot be read or
    // holds no such computer, so that a tool can say why it finds no switch. Always true
    // on the Linux backends.
    bool WorldUsable(std::string& why) const;

private:
    struct Parts;
    BackendSettings settings_;
    Backends previous_;
    std::unique_ptr<Parts> parts_;
};

}  // namespace zp
