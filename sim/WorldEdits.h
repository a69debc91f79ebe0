// The changes zellport-sim makes to a world. Each checks its arguments against the
// world and explains a refusal; ports and computers are numbered 1..4 as the user sees
// them, and "2.3" names port 3 of the switch plugged into port 2.
#pragma once

#include <string>
#include <string_view>

#include "sim/ControllerFaults.h"
#include "sim/World.h"

namespace zp::sim {

struct PortAddress {
    int sw = 0;    // index in World::switches
    int port = 0;  // 0..3
};

// Whether path is written as a port ("3", "2.3": numbers 1..4 joined by dots), whatever
// the world holds; otherwise says so.
bool IsPortPath(std::string_view path, std::string& error);
bool ResolvePort(const World& world, std::string_view path, PortAddress& out, std::string& error);
// "" or "top" is the top switch; otherwise the path of the port carrying a cascaded switch.
bool ResolveSwitch(const World& world, std::string_view path, int& sw, std::string& error);

bool PlugDevice(World& world, std::string_view path, std::string_view preset, std::string& error);
bool UnplugDevice(World& world, std::string_view path, std::string& error);
bool SetCable(World& world, int pc, bool in, std::string& error);
bool SetPower(World& world, int pc, bool on, std::string& error);
bool SetBusy(World& world, std::string_view path, bool busy, std::string& error);
bool SwitchPortTo(World& world, std::string_view path, int pc, std::string& error);

struct FaultChange {
    FaultKind kind = FaultKind::Read;
    enum class Mode { Next, Rate, Clear } mode = Mode::Clear;
    std::uint32_t next = 0;
    double rate = 0.0;
};
bool SetFault(World& world, int sw, const FaultChange& change, std::string& error);
bool ClearFaults(World& world, int sw);

bool QueuePrintJob(World& world, int pc, std::string_view printer, std::string_view document,
                   std::string& error);

}  // namespace zp::sim
