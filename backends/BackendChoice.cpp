/*
 * Turns environment variables into settings, then builds the matching set of backends and installs
 * it for the process. The constructor starts from the backends already in force and replaces just
 * those it provides. Parts owns the new objects while the installed set holds plain pointers to
 * them, so the destructor body reinstalls the previous set before the members, and with them the
 * parts, are destroyed.
 */
#include "backends/BackendChoice.h"

#include <cstdlib>
#include <string_view>

#include "backends/UdevEventSource.h"
#include "platform/hid/linux/HidrawAccess.h"
#include "platform/spool/NoSpooler.h"
#include "platform/spool/cups/CupsSpooler.h"
#include "platform/usb/linux/SysfsDeviceDatabase.h"
#include "platform/usb/linux/SysfsHost.h"
#include "sim/SimComputer.h"
#include "sim/StateFile.h"

namespace zp {

// Members go in reverse order of declaration: udev before the host and database its callback
// points to, and the database before the host it was built on.
struct BackendChoice::Parts {
    std::unique_ptr<sim::SimComputer> sim;
    std::unique_ptr<usb::SysfsHost> host;
    std::unique_ptr<usb::SysfsDeviceDatabase> database;
    std::unique_ptr<hid::HidrawAccess> hid;
    std::unique_ptr<UdevEventSource> udev;
    std::unique_ptr<spool::Spooler> spooler;
};

std::optional<BackendSettings> BackendChoice::SettingsFromEnvironment(std::string& error) {
    BackendSettings s;
    // An empty variable counts as unset, and both spooler flags then stay false.
    if (const char* spooler = std::getenv("ZELLPORT_SPOOLER"); spooler && *spooler) {
        const std::string_view choice(spooler);
        if (choice != "cups" && choice != "none") {
            error = "ZELLPORT_SPOOLER must be cups or none, not '" + std::string(choice) + "'";
            return std::nullopt;
        }
        s.noSpooler = choice == "none";
        s.cupsOnSim = choice == "cups";
    }
    const char* world = std::getenv("ZELLPORT_SIM");
    // Without a world file the computer number is not looked at, so a bad ZELLPORT_SIM_PC is no
    // error on the Linux backends.
    if (!world || !*world) return s;
    s.simWorld = world;
    const char* pc = std::getenv("ZELLPORT_SIM_PC");
    if (!pc || !*pc) return s;
    std::string_view text(pc);
    // Exactly one digit is accepted: "04" is refused for its length and "5" for its range, while
    // "3" gives '3' - '0' = 3.
    if (text.size() != 1 || text[0] < '1' || text[0] > '4') {
        error = "ZELLPORT_SIM_PC must be a computer number 1..4, not '" + std::string(text) + "'";
        return std::nullopt;
    }
    s.simPc = text[0] - '0';
    return s;
}

BackendChoice::BackendChoice(const BackendSettings& settings)
    : settings_(settings), previous_(CurrentBackends()), parts_(std::make_unique<Parts>()) {
    Backends chosen = previous_;
    if (simulated()) {
        parts_->sim = std::make_unique<sim::SimComputer>(settings_.simWorld, settings_.simPc);
        chosen = parts_->sim->backends(chosen);
        // Asked for by name: the simulated switch with a real print server behind it.
        if (settings_.cupsOnSim) {
            parts_->spooler = std::make_unique<spool::cups::CupsSpooler>();
            chosen.spooler = parts_->spooler.get();
        }
    } else {
        parts_->host = std::make_unique<usb::SysfsHost>();
        parts_->database = std::make_unique<usb::SysfsDeviceDatabase>(*parts_->host);
        parts_->hid = std::make_unique<hid::HidrawAccess>();
        // Cached USB data is dropped through both pointers on an event. They are taken from
        // parts_, so host and database must be built before this line.
        parts_->udev = std::make_unique<UdevEventSource>([host = parts_->host.get(), database = parts_->database.get()] {
            host->Invalidate();
            database->Invalidate();
        });
        chosen.usbHost = parts_->host.get();
        chosen.usbDatabase = parts_->database.get();
        chosen.hidAccess = parts_->hid.get();
        // A spooler installed before stays; otherwise the print system's, or none.
        if (!chosen.spooler) {
            if (settings_.noSpooler)
                parts_->spooler = std::make_unique<spool::NoSpooler>();
            else
                parts_->spooler = std::make_unique<spool::cups::CupsSpooler>();
            chosen.spooler = parts_->spooler.get();
        }
    }
    InstallBackends(chosen);
}

// What was chosen goes with the object, the spooler included.
BackendChoice::~BackendChoice() { InstallBackends(previous_); }

// Loads the file afresh into a local World, so the answer holds for the moment of the call.
bool BackendChoice::WorldUsable(std::string& why) const {
    if (!simulated()) return true;
    sim::World world;
    if (!sim::StateFile(settings_.simWorld).Load(world, why)) return false;
    if (world.computer(settings_.simPc)) return true;
    why = "world file '" + settings_.simWorld + "' has no computer " + std::to_string(settings_.simPc) +
          " (ZELLPORT_SIM_PC chooses the computer; the world has " + std::to_string(world.computers.size()) +
          (world.computers.size() == 1 ? " computer)" : " computers)");
    return false;
}

// The constructor fills either sim or udev, never both, so without a simulator udev is set.
DeviceEventSource& BackendChoice::events() {
    if (parts_->sim) return parts_->sim->events();
    return *parts_->udev;
}

}  // namespace zp
