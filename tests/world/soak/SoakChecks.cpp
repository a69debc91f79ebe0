/*
 * Compares the document a program shows, the values the simulated switch holds for its four ports,
 * and the devices plugged there. BrokenModelInvariant looks at a document alone, WrongSwitchValue
 * at the switch and its devices, and WrongPicture sets one window against the switch, so its
 * verdict counts once the switch's values have been found right. A port's value is read as kind in
 * bits 0 to 3, R mark in bit 4 and owner in bits 5 to 7. A check stops at its first finding, and
 * the two text functions supply the state printed beside it.
 */
#include "tests/world/soak/SoakChecks.h"

#include <map>
#include <sstream>

#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "model/CUSBDoc.h"
#include "model/DeviceKind.h"
#include "sim/Firmware.h"

namespace soak {
namespace {

using zp::sim::World;

std::string Hex(std::uint32_t v) {
    std::ostringstream s;
    s << "0x" << std::hex << v;
    return s.str();
}

std::string PortName(int i) { return "port " + std::to_string(i + 1); }

// Computers are counted from 1 here and from 0 in the simulator: computer 3 is upstream 2 of
// switch 0.
bool Live(const World& world, int pc) { return zp::sim::UpstreamLive(world, 0, pc - 1); }

// The picture key the kind stands for, with the R mark's letter when asked.
std::string KeyOf(std::int32_t kind, bool red) {
    // A kind without a picture gives an empty key. The R form differs in its first letter alone,
    // BGeneric becoming RGeneric, and the test for empty keeps key[0] from being written where
    // there is no letter.
    std::string key(KindPictureKeyText(kind).value_or(""));
    if (kind == KindNone || kind == KindGeneric) key = "BGeneric";
    if (red && !key.empty()) key[0] = 'R';
    return key;
}

}  // namespace

std::optional<int> ExpectedKind(const std::string& preset) {
    static const std::map<std::string, int> kKinds{
        {"printer", KindPrinter}, {"printer-inkjet", KindPrinter}, {"scanner", KindScanner},
        {"storage", KindStorage}, {"camera", KindCamera},           {"keyboard", KindKeyboard},
        {"mouse", KindMouse},     {"speaker", KindAudio},           {"ethernet", KindEthernet},
    };
    const auto it = kKinds.find(preset);
    // A preset outside the table has no expected kind, and WrongSwitchValue then leaves that port
    // out of its remaining checks.
    if (it == kKinds.end()) return std::nullopt;
    return it->second;
}

// Needs no switch to compare with, so it can be asked even while a window lags behind the switch,
// as CheckStep does right after a change or a failed call.
std::string BrokenModelInvariant(const CUSBDoc& doc) {
    int hubTiles = 0;
    for (int pc = 0; pc < 4; ++pc) {
        hubTiles += doc.pcs[pc].isHub != 0;
        for (int j = 0; j < 4; ++j) {
            const CSlotRecord& slot = doc.pcs[pc].slots[j];
            const std::string where = "slot " + std::to_string(j + 1) + " of computer " + std::to_string(pc + 1);
            // Slot j stands for port j or for nothing (-1). WrongPicture relies on this when it
            // looks for port i at slots[i] alone.
            if (slot.portIndex != j && slot.portIndex != -1) return where + " shows port " + std::to_string(slot.portIndex + 1);
            // Port -1 and state 0 go together; one without the other means a slot was filled or
            // cleared by half.
            if ((slot.portIndex == -1) != (slot.state == 0)) return where + ": state and port disagree";
        }
    }
    for (int i = 0; i < 4; ++i) {
        const CPortRecord& port = doc.hubBox.ports[i];
        // The kind decides here: ports[2] must hold index 2 while its kind is set, and -1 while
        // its kind is 0.
        if (port.portIndex != (port.kind != 0 ? i : -1)) return PortName(i) + ": its index and kind disagree";
    }
    if (hubTiles > 1) return "more than one hub tile";
    return {};
}

std::string WrongSwitchValue(const World& world, const std::array<bool, 4>& running) {
    // The range test comes first, so that a switchedTo of 0 does not index running[-1].
    const auto watched = [&](int pc) { return pc >= 1 && pc <= 4 && running[pc - 1] && Live(world, pc); };
    bool anyWatching = false;
    for (int pc = 1; pc <= 4; ++pc) anyWatching = anyWatching || watched(pc);
    int defaults = 0;
    for (int i = 0; i < 4; ++i) {
        const zp::sim::DownstreamPort& p = world.switches[0].ports[i];
        const std::uint32_t d = p.deviceValue;
        const std::uint32_t kind = d & 0x0F;
        // For example, 0x4C splits into kind 12 and owner 2.
        const std::uint32_t owner = (d >> 5) & 7;
        const std::string what = PortName(i) + " holds " + Hex(d) + ": ";
        if (!p.attached()) {
            // With no connected program running there is nobody to clear the value of a device
            // that was pulled out, so a leftover is accepted.
            if (anyWatching && d != 0) return what + "nothing is plugged";
            continue;
        }
        const std::optional<int> expected = ExpectedKind(p.preset);
        if (!expected) continue;
        const bool printer = *expected == KindPrinter;
        const bool kindRight = kind == static_cast<std::uint32_t>(*expected) || (printer && kind == KindDefaultPrinter);
        // Only the computer the port is switched to can identify the device; without it
        // the switch keeps whatever kind it last heard of.
        if (!kindRight && watched(p.switchedTo)) return what + "the kind does not match the " + p.preset;
        if (kind == KindDefaultPrinter) {
            ++defaults;
            // The whole value has to be exactly 12: 0x4C, kind 12 with owner 2, is refused.
            if (d != KindDefaultPrinter) return what + "the default printer carries an owner or R mark";
        }
        // Only a running program corrects an owner left behind by a switch press.
        if (anyWatching && owner != 0 && static_cast<int>(owner) != p.switchedTo)
            return what + "its owner is not the computer it is switched to";
    }
    if (defaults > 1) return "more than one default printer";
    return {};
}

// The computer must be connected and have a document and a main frame; Settle skips the others.
// Connection is compared first, then which port is the default, then port by port, since the later
// comparisons build on the earlier ones.
std::string WrongPicture(int pc, const CSwitchApp& app, const World& world) {
    const CUSBDoc& doc = *app.document();
    const CMainFrame& frame = *app.mainFrame();
    const std::string who = "computer " + std::to_string(pc) + ": ";
    if (frame.notConnected != 0) return who + "shows the switch as not connected";
    for (int other = 1; other <= 4; ++other) {
        // Live does not ask whether a program runs there, so the tile of a connected computer
        // whose program is closed must still show as connected.
        if ((doc.pcs[other - 1].connected != 0) != Live(world, other))
            return who + "shows computer " + std::to_string(other) + (Live(world, other) ? " not connected" : " connected");
    }
    int defaultPort = -1;
    for (int i = 0; i < 4; ++i) {
        // The whole value is compared, not the kind bits alone, and an old value left on an empty
        // port does not count.
        if (world.switches[0].ports[i].attached() && world.switches[0].ports[i].deviceValue == KindDefaultPrinter) defaultPort = i;
    }
    // The printer followed as the default, whose port a waiting job claims, is the one the
    // switch holds.
    const int followed = frame.defaultPrinterPortActive != 0 ? frame.defaultPrinterPort : -1;
    if (followed != defaultPort)
        return who + "follows " + (followed < 0 ? std::string("no printer") : PortName(followed)) + " as the default printer";
    for (int i = 0; i < 4; ++i) {
        const zp::sim::DownstreamPort& sp = world.switches[0].ports[i];
        const CPortRecord& port = doc.hubBox.ports[i];
        const std::uint32_t d = sp.deviceValue;
        const std::int32_t kind = static_cast<std::int32_t>(d & 0x0F);
        const int owner = static_cast<int>((d >> 5) & 7);
        const bool red = (d & 0x10) != 0;
        // FailureKind in the soak test keeps what follows the last colon and space and drops the
        // digits, so this prefix can name port and value without splitting one fault into many
        // kinds.
        const std::string where = who + PortName(i) + " (" + (sp.attached() ? sp.preset : "empty") + ", " + Hex(d) + "): ";
        int shownBy = 0;
        for (int t = 0; t < 4; ++t) shownBy += doc.pcs[t].slots[i].portIndex == i ? 1 : 0;
        if (port.defaultPrinter != (i == defaultPort ? 1 : 0)) return where + "wrong default-printer mark in the hub box";
        for (int t = 0; t < 4; ++t) {
            const CSlotRecord& slot = doc.pcs[t].slots[i];
            if (slot.portIndex == i && slot.defaultPrinter != (i == defaultPort ? 1 : 0))
                return where + "wrong default-printer mark in the tile of computer " + std::to_string(t + 1);
        }
        if (!sp.attached()) {
            if (port.state != 0 || shownBy != 0) return where + "a device is shown";
            continue;
        }
        // This case comes before the owner test: the default printer has owner 0 and would
        // otherwise be expected in state 1 and in no tile, while it has to appear in the tile of
        // each connected computer.
        if (i == defaultPort) {
            if (port.state != 2) return where + "the default printer is not shown as placed";
            // A tile of a computer that is not connected shows no device whatever its
            // slots hold; it keeps its default mark for when the computer is back.
            for (int t = 0; t < 4; ++t) {
                const CSlotRecord& slot = doc.pcs[t].slots[i];
                const bool shows = slot.portIndex == i;
                if (doc.pcs[t].connected != 0 && !shows)
                    return where + "the default printer is missing in the tile of computer " + std::to_string(t + 1);
                if (shows && slot.pictureKey != "BPrinter") return where + "the default printer shows as " + slot.pictureKey.str();
            }
            continue;
        }
        if (owner >= 1 && owner <= 4) {
            const CSlotRecord& slot = doc.pcs[owner - 1].slots[i];
            if (port.state != 2) return where + "not shown as placed in the hub box";
            if (slot.portIndex != i) return where + "missing in the tile of computer " + std::to_string(owner);
            // The owner's own slot was found just above, so a count other than 1 means a second
            // tile shows the port too.
            if (shownBy != 1) return where + "shown in more than one tile";
            if (slot.pictureKey != KeyOf(kind, red)) return where + "the tile shows " + slot.pictureKey.str();
            if (slot.redMark != (red ? 1 : 0)) return where + "the tile's R mark is wrong";
            continue;
        }
        // Owner 0 ends up here, and so would 5 to 7, which name none of the four computers. Such a
        // device belongs in the hub box alone, in state 1.
        if (port.state != 1) return where + "not shown in the hub box (state " + std::to_string(port.state) + ")";
        if (shownBy != 0) return where + "shown in a tile without an owner";
        // The hub box is held to the B picture even when the R bit is set; the mark is compared in
        // the owner's tile.
        if (port.pictureKey != KeyOf(kind, false)) return where + "the hub box shows " + port.pictureKey.str();
    }
    return {};
}

std::string ModelText(const CSwitchApp& app) {
    const CUSBDoc& doc = *app.document();
    std::ostringstream s;
    for (int pc = 0; pc < 4; ++pc) {
        s << "tile " << (pc + 1) << (doc.pcs[pc].connected ? "" : " (not connected)") << ":";
        for (const CSlotRecord& slot : doc.pcs[pc].slots) {
            // A slot reads port/state/picture: 3/2/BPrinter/default is port 3 in state 2. An empty
            // slot starts with 0, because -1 + 1 is 0.
            s << ' ' << (slot.portIndex + 1) << '/' << slot.state << '/' << (slot.pictureKey.empty() ? "-" : slot.pictureKey.str())
              << (slot.defaultPrinter ? "/default" : "") << (slot.redMark ? "/R" : "");
        }
        s << " | ";
    }
    s << "hub box:";
    for (const CPortRecord& port : doc.hubBox.ports) {
        s << ' ' << port.state << '/' << (port.pictureKey.empty() ? "-" : port.pictureKey.str()) << (port.defaultPrinter ? "/default" : "");
    }
    return s.str();
}

std::string SwitchText(const World& world) {
    std::ostringstream s;
    s << "mask " << Hex(zp::sim::ConnectedMask(world, 0));
    for (int i = 0; i < 4; ++i) {
        const zp::sim::DownstreamPort& p = world.switches[0].ports[i];
        // The word busy, added below, stands for either flag: held busy or printing.
        s << " | " << (i + 1) << ": " << (p.attached() ? p.preset : "-") << " to " << p.switchedTo << " " << Hex(p.deviceValue)
          << (p.busy || p.printing ? " busy" : "");
    }
    return s.str();
}

}  // namespace soak
