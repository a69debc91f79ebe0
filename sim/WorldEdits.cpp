/*
 * Edits a world in memory: plugging and unplugging, cables, power, switching, faults and print
 * jobs. Ports are named by paths such as 2.3, which ResolvePort follows from switch to switch down
 * to an index pair. The edits check their arguments before they change anything and report failure
 * by returning false, mostly with a reason in error, which suits them to run inside
 * StateFile::Update. Switches refer to each other by index in World::switches, so adding or
 * removing one must keep the links in both directions right.
 */
#include "sim/WorldEdits.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "sim/PresetCatalog.h"
#include "sim/PrintJobs.h"

namespace zp::sim {
namespace {

// A device with a printer interface (class 7) in its first configuration.
bool IsPrinter(const Preset& preset) {
    if (preset.configurations.empty()) return false;
    const std::vector<std::uint8_t>& c = preset.configurations.front();
    // Walks the descriptors by their length byte: after a 9-byte configuration header the next
    // starts at 9, with its type at 10 and, for an interface (type 4), its class at 14. A length
    // below 2 ends the walk, since a zero would never move on.
    for (std::size_t at = 0; at + 5 < c.size() && c[at] >= 2; at += c[at])
        if (c[at + 1] == 4 && c[at + 5] == 7) return true;
    return false;
}

// The product string in the first language that has one.
std::string ProductText(const Preset& preset) {
    // Byte 15 of a USB device descriptor is the index of the product string; a descriptor too
    // short to hold it counts as index 0.
    const std::uint8_t index = preset.deviceDescriptor.size() > 15 ? preset.deviceDescriptor[15] : 0;
    for (std::uint16_t language : preset.languages)
        if (auto it = preset.strings.find({language, index}); it != preset.strings.end()) return it->second;
    // No listed language has the string, so a text in any language will do before the preset's own
    // name.
    for (const auto& [key, text] : preset.strings)
        if (key.second == index) return text;
    return preset.name;
}

bool PortNumber(std::string_view text, int& port) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "2x", an empty text and 5 all fail and leave port alone.
    // Paths count from 1 and the arrays from 0, so "3" gives 2.
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > 4) return false;
    port = value - 1;
    return true;
}

void CollectSubtree(const World& world, int sw, std::vector<int>& out) {
    out.push_back(sw);
    // A plugged switch is appended and so has a higher index than its parent. Following only
    // higher indexes keeps the recursion from going round in a loop.
    for (const DownstreamPort& p : world.switches[sw].ports)
        if (p.cascade > sw && p.cascade < static_cast<int>(world.switches.size())) CollectSubtree(world, p.cascade, out);
}

// Erasing moves every later switch down by one, so links to them must follow: with 2 removed, a
// link to 5 becomes 4. Links to the removed switch itself are not touched; the caller has to deal
// with those.
void RemoveSwitch(World& world, int removed) {
    world.switches.erase(world.switches.begin() + removed);
    for (Switch& s : world.switches) {
        for (DownstreamPort& p : s.ports)
            if (p.cascade > removed) --p.cascade;
        for (Upstream& u : s.upstream)
            if (u.kind == Upstream::Kind::Switch && u.parentSwitch > removed) --u.parentSwitch;
    }
}

// The pointers lead into world.switches and are good only until a switch is added or removed.
std::vector<Upstream*> CablesOf(World& world, int pc) {
    std::vector<Upstream*> cables;
    for (Switch& s : world.switches)
        for (Upstream& u : s.upstream)
            if (u.kind == Upstream::Kind::Computer && u.pc == pc) cables.push_back(&u);
    return cables;
}

bool KnownComputer(const World& world, int pc, std::string& error) {
    if (world.computer(pc)) return true;
    error = "there is no computer " + std::to_string(pc) + " in this world (computers are numbered 1.." +
            std::to_string(world.computers.size()) + ")";
    return false;
}

}  // namespace

bool IsPortPath(std::string_view path, std::string& error) {
    std::string_view rest = path;
    for (;;) {
        const std::size_t dot = rest.find('.');
        int port = 0;
        // Without a dot, substr takes all that is left. A trailing dot as in "2." leaves an empty
        // last part, which is refused here.
        if (!PortNumber(rest.substr(0, dot), port)) {
            error = "'" + std::string(path) + "' is not a port: ports are 1..4, and 2.3 is port 3 of the switch on port 2";
            return false;
        }
        if (dot == std::string_view::npos) return true;
        rest.remove_prefix(dot + 1);
    }
}

// Follows the path one switch at a time: for "2.3" it takes port index 1, moves to the switch
// plugged in there and ends at port index 2. out is written only on success.
bool ResolvePort(const World& world, std::string_view path, PortAddress& out, std::string& error) {
    if (!IsPortPath(path, error)) return false;
    PortAddress at;
    std::string_view rest = path;
    for (;;) {
        std::size_t dot = rest.find('.');
        // The result needs no check, because IsPortPath has already accepted each part.
        PortNumber(rest.substr(0, dot), at.port);
        if (dot == std::string_view::npos) break;
        int inner = world.switches[at.sw].ports[at.port].cascade;
        if (inner < 0) {
            // Names the path only as far as it failed: for "2.3.1" with no switch on 2.3, rest is
            // "3.1" and dot is 1, so 5 - 3 + 1 = 3 characters are kept.
            error = "there is no switch on port " + std::string(path.substr(0, path.size() - rest.size() + dot));
            return false;
        }
        at.sw = inner;
        rest.remove_prefix(dot + 1);
    }
    out = at;
    return true;
}

// Here a path means the switch plugged into that port, not the port itself; an empty path or "top"
// means switch 0.
bool ResolveSwitch(const World& world, std::string_view path, int& sw, std::string& error) {
    if (path.empty() || path == "top") {
        sw = 0;
        return true;
    }
    PortAddress at;
    if (!ResolvePort(world, path, at, error)) return false;
    int inner = world.switches[at.sw].ports[at.port].cascade;
    if (inner < 0) {
        error = "there is no switch on port " + std::string(path);
        return false;
    }
    sw = inner;
    return true;
}

bool PlugDevice(World& world, std::string_view path, std::string_view presetName, std::string& error) {
    const Preset* preset = FindPreset(presetName);
    if (!preset) {
        error = "unknown preset '" + std::string(presetName) + "' (zellport-sim presets lists them)";
        return false;
    }
    PortAddress at;
    if (!ResolvePort(world, path, at, error)) return false;
    if (world.switches[at.sw].ports[at.port].attached()) {
        error = "port " + std::string(path) + " is in use (unplug it first)";
        return false;
    }
    // An ordinary device is just a preset name on the port. A switch leaves that name empty and
    // becomes an entry of its own in world.switches.
    if (!preset->isSwitch) {
        world.switches[at.sw].ports[at.port].preset = preset->name;
        if (IsPrinter(*preset)) InstallSwitchPrinter(world, std::string(path), ProductText(*preset));
        return true;
    }
    if (world.switches.size() >= 64) {
        error = "too many switches in one world";
        return false;
    }
    Switch inner;
    // The link is stored at both ends: the new switch's first upstream port names its parent, and
    // the parent's port gets the new index below.
    inner.upstream[0].kind = Upstream::Kind::Switch;
    inner.upstream[0].parentSwitch = at.sw;
    inner.upstream[0].parentPort = at.port;
    world.switches.push_back(inner);
    // Looked up by index again, since push_back may have moved the switches in memory.
    world.switches[at.sw].ports[at.port].cascade = static_cast<int>(world.switches.size()) - 1;
    return true;
}

bool UnplugDevice(World& world, std::string_view path, std::string& error) {
    PortAddress at;
    if (!ResolvePort(world, path, at, error)) return false;
    DownstreamPort& port = world.switches[at.sw].ports[at.port];
    if (!port.attached()) {
        error = "nothing is plugged into port " + std::string(path);
        return false;
    }
    if (port.cascade >= 0) {
        // Unplugging a switch takes everything below it along.
        std::vector<int> doomed;
        CollectSubtree(world, port.cascade, doomed);
        port.cascade = -1;
        // Sorts from highest to lowest, because each removal renumbers the switches after it: of 2
        // and 5, removing 2 first would turn 5 into 4 and the next step would hit the wrong one.
        std::sort(doomed.rbegin(), doomed.rend());
        for (int sw : doomed) RemoveSwitch(world, sw);
    }
    // Every switch below this port has a higher index than this one, so at.sw stays valid.
    // The busy signal came from the device: it leaves with it (the next device on the
    // port is not busy), while the stored device value stays for the computers to clear.
    world.switches[at.sw].ports[at.port].preset.clear();
    world.switches[at.sw].ports[at.port].cascade = -1;
    world.switches[at.sw].ports[at.port].busy = false;
    return true;
}

bool SetCable(World& world, int pc, bool in, std::string& error) {
    if (!KnownComputer(world, pc, error)) return false;
    std::vector<Upstream*> cables = CablesOf(world, pc);
    if (cables.empty()) {
        error = "computer " + std::to_string(pc) + " has no cable to a switch";
        return false;
    }
    // Each cable of the computer moves, should it have several.
    for (Upstream* u : cables) u->cable = in;
    return true;
}

bool SetPower(World& world, int pc, bool on, std::string& error) {
    if (!KnownComputer(world, pc, error)) return false;
    world.computer(pc)->power = on;
    return true;
}

bool SetBusy(World& world, std::string_view path, bool busy, std::string& error) {
    PortAddress at;
    if (!ResolvePort(world, path, at, error)) return false;
    // Works on the port whether or not something is plugged in.
    world.switches[at.sw].ports[at.port].busy = busy;
    return true;
}

bool SwitchPortTo(World& world, std::string_view path, int pc, std::string& error) {
    PortAddress at;
    if (!ResolvePort(world, path, at, error)) return false;
    // Checks the number of an upstream port, not whether this world has such a computer. 0, which
    // stands for none, is refused too.
    if (pc < 1 || pc > 4) {
        error = "a port is switched to computer 1..4";
        return false;
    }
    world.switches[at.sw].ports[at.port].switchedTo = pc;
    return true;
}

bool SetFault(World& world, int sw, const FaultChange& change, std::string& error) {
    if (sw < 0 || sw >= static_cast<int>(world.switches.size())) {
        error = "no such switch";
        return false;
    }
    FaultSetting& f = FaultOf(world.switches[sw], change.kind);
    switch (change.mode) {
    // Next and rate are set independently: changing one keeps the other, and only Clear resets
    // both.
    case FaultChange::Mode::Next: f.next = change.next; break;
    case FaultChange::Mode::Rate:
        // Written as a negated range so that a NaN, which fails every comparison, is refused as
        // well.
        if (!(change.rate >= 0.0 && change.rate <= 1.0)) {
            error = "a fault rate lies in 0..1";
            return false;
        }
        f.rate = change.rate;
        break;
    case FaultChange::Mode::Clear: f = FaultSetting{}; break;
    }
    return true;
}

bool ClearFaults(World& world, int sw) {
    if (sw < 0 || sw >= static_cast<int>(world.switches.size())) return false;
    world.switches[sw].faults = Faults{};
    return true;
}

bool QueuePrintJob(World& world, int pc, std::string_view printer, std::string_view document,
                   std::string& error) {
    if (!KnownComputer(world, pc, error)) return false;
    for (Printer& p : world.computer(pc)->printers) {
        if (p.name != printer) continue;
        std::uint32_t id = 1;
        // One above the highest id still queued: jobs 3 and 7 give 8, and an empty queue starts at
        // 1 again.
        for (const PrintJob& job : p.jobs) id = std::max(id, job.id + 1);
        // A start time of 0 marks the job as waiting.
        p.jobs.push_back(PrintJob{id, std::string(document), 0});
        return true;
    }
    error = "computer " + std::to_string(pc) + " has no printer '" + std::string(printer) + "'";
    return false;
}

}  // namespace zp::sim
