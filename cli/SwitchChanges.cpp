/*
 * Compares two readings of the switch and puts each difference into an event with a sentence.
 * DescribeChanges takes the four ports in turn through PortChanges, then the connected computers.
 * Nothing is kept between calls, so the caller holds the earlier reading, and equal readings give
 * an empty list.
 */
#include "cli/SwitchChanges.h"

#include "cli/CommandWords.h"
#include "hubctl/SwitchReading.h"
#include "model/DeviceKind.h"
#include "model/SwitchValues.h"

namespace zp::cli {
namespace {

using namespace SwitchValues;

std::string PortName(int i) { return "port " + std::to_string(i + 1) + ": "; }
std::string PcName(int n) { return "PC " + std::to_string(n); }

bool IsDefaultPrinter(std::int32_t device) { return KindBits(device) == KindDefaultPrinter; }

void PortChanges(int i, const SwitchReading& was, const SwitchReading& now, std::vector<SwitchChange>& changes) {
    const std::int32_t a0 = was.A(i), a1 = now.A(i), d0 = was.D(i), d1 = now.D(i);
    // A device that has gone is named by what it was.
    const std::string device(::KindWord(KindBits(DeviceAttached(a1) || d1 != 0 ? d1 : d0)));
    // pc is the computer's number 1..4, or 0 for none, while i is an index; only PortName adds 1.
    auto add = [&](const char* event, int pc, const std::string& what) {
        changes.push_back({event, i, pc, device, PortName(i) + what});
    };
    // Plug is tested first and unplug last, so the other changes of the same reading stand between
    // them in the order they are told.
    if (!DeviceAttached(a0) && DeviceAttached(a1)) add("plug", 0, device + " plugged in");
    // Independent of the plug test: a device plugged in and identified between two readings gives
    // both events.
    if (KindBits(d0) != KindBits(d1)) {
        if (IsDefaultPrinter(d1))
            add("kind", 0, "printer is now the default printer");
        else if (IsDefaultPrinter(d0) && KindBits(d1) == KindPrinter)
            add("kind", 0, "printer is no longer the default printer");
        else if (KindBits(d1) == KindNone)
            add("kind", 0, "no kind stored any more");
        else
            add("kind", 0, "identified as " + std::string(::KindWord(KindBits(d1))));
    }
    if (SelectedComputer(a0) != SelectedComputer(a1)) {
        const int n = SelectedComputer(a1);
        add("switch", n, n ? "switched to " + PcName(n) : "switched to no computer");
    }
    if (OwnerComputer(d0) != OwnerComputer(d1)) {
        const int n = OwnerComputer(d1);
        if (n != 0)
            add("assign", n, device + " now owned by " + PcName(n));
        else
            add("release", OwnerComputer(d0), device + " released into the hub box");
    }
    if (HasRedMark(d0) != HasRedMark(d1)) add("mark", 0, device + (HasRedMark(d1) ? " R mark on" : " R mark off"));
    if (PrinterBusy(a0) != PrinterBusy(a1)) add("busy", 0, PrinterBusy(a1) ? "printer busy" : "printer no longer busy");
    if (DeviceAttached(a0) && !DeviceAttached(a1)) add("unplug", 0, device + " unplugged");
}

}  // namespace

std::vector<SwitchChange> DescribeChanges(const HubFeatures& before, const HubFeatures& after) {
    const SwitchReading was(before), now(after);
    std::vector<SwitchChange> changes;
    for (int i = 0; i < 4; ++i) PortChanges(i, was, now, changes);
    for (int pc = 0; pc < 4; ++pc) {
        // ComputerConnected takes an index 0..3; the event below carries 1..4, with port -1
        // because it concerns no single port.
        const bool c0 = ComputerConnected(was.M(), pc), c1 = ComputerConnected(now.M(), pc);
        if (c0 == c1) continue;
        changes.push_back({c1 ? "connect" : "disconnect", -1, pc + 1, "",
                           PcName(pc + 1) + (c1 ? " connected to the switch" : " no longer connected to the switch")});
    }
    return changes;
}

}  // namespace zp::cli
