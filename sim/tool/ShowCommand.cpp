/*
 * Loads a world and prints it as text or as JSON. Report first gathers everything into one json
 * value, including what is derived from the world, such as the connected mask and the devices each
 * computer sees. Both outputs are made from that value, so PrintText relies on the keys and types
 * that Report and its helpers write, and a key changed on one side must be changed on the other.
 * Ports are counted from 0 in the world's arrays and from 1 in the report.
 */
#include <cstdio>
#include <ostream>

#include <nlohmann/json.hpp>

#include "model/DeviceKind.h"
#include "sim/ComputerTree.h"
#include "sim/Firmware.h"
#include "sim/StateFile.h"
#include "sim/tool/SimCommand.h"

namespace zp::sim::tool {
namespace {

using nlohmann::json;

std::string KindLabel(std::uint32_t kind) { return std::string(::KindWord(static_cast<std::int32_t>(kind))); }

// The digits are a minimum width filled with zeros, so Hex(5, 2) gives "05". A 32-bit value needs
// at most 8 characters, which leaves room in the buffer for the widths used here.
std::string Hex(std::uint32_t v, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*x", digits, v);
    return text;
}

// "" for the top switch, "2" for the one on its port 2, "2.3" below that.
std::string SwitchPath(const World& w, int sw) {
    // Switch 0 is the top one and skips the loop. For another, the port whose cascade names it is
    // searched for and the path of that port's switch is put in front. If switch 1 is on ports[1]
    // of switch 0 and switch 2 on ports[2] of switch 1, switch 2 gets "2" + "." + "3".
    for (int depth = 0; depth < 64 && sw > 0; ++depth) {
        for (std::size_t s = 0; s < w.switches.size(); ++s)
            for (int i = 0; i < 4; ++i)
                if (w.switches[s].ports[i].cascade == sw) {
                    std::string parent = SwitchPath(w, static_cast<int>(s));
                    return (parent.empty() ? "" : parent + ".") + std::to_string(i + 1);
                }
        // A switch that no port leads to gets the empty path, like the top one.
        break;
    }
    return "";
}

// The controller and the parent port are stored from 0 and printed from 1, while the root port and
// the hub ports are printed as stored. PC 1, controller 0, root port 2, hubs {3} and no cable give
// "PC 1 (usb1 port 2, hub port 3, cable pulled)".
std::string UpstreamText(const World& w, const Upstream& u) {
    switch (u.kind) {
    case Upstream::Kind::Computer: {
        std::string t = "PC " + std::to_string(u.pc) + " (usb" + std::to_string(u.controller + 1) + " port " +
                        std::to_string(u.rootPort);
        for (int h : u.hubs) t += ", hub port " + std::to_string(h);
        return t + (u.cable ? ")" : ", cable pulled)");
    }
    case Upstream::Kind::Switch: {
        std::string parent = SwitchPath(w, u.parentSwitch);
        return "switch port " + (parent.empty() ? "" : parent + ".") + std::to_string(u.parentPort + 1);
    }
    case Upstream::Kind::None:
        break;
    }
    return "nothing";
}

// The switch has no default, so a compiler that checks enum switches can point out a role added
// later; until it is handled here, such a role reads "device".
const char* RoleText(UsbNode::Role role) {
    switch (role) {
    case UsbNode::Role::RootHub: return "root hub";
    case UsbNode::Role::PlainHub: return "hub";
    case UsbNode::Role::SwitchHub: return "switch hub";
    case UsbNode::Role::Controller: return "switch controller";
    case UsbNode::Role::Device: break;
    }
    return "device";
}

// Unpacks the value: bits 0 to 3 are the kind, bit 4 the red mark and bits 5 to 7 the owner, where
// 0 means no owner and becomes null. For example 0x52 is kind 2, red mark set, owner 2.
json DeviceValueJson(std::uint32_t v) {
    std::uint32_t owner = (v >> 5) & 7;
    return {{"raw", v}, {"kind", v & 15}, {"kindName", KindLabel(v & 15)}, {"redMark", (v & 0x10) != 0},
            {"owner", owner ? json(owner) : json(nullptr)}};
}

// Keys that do not apply to a node are left out rather than set to null, and PrintText asks with
// contains() before it reads them. The vendor and product ids are written together, so testing for
// one is enough.
json NodeJson(const UsbNode& n) {
    json j = {{"name", n.name}, {"role", RoleText(n.role)}};
    if (n.preset) {
        j["vendorId"] = Hex(n.preset->vendorId(), 4);
        j["productId"] = Hex(n.preset->productId(), 4);
        if (!n.preset->name.empty()) j["preset"] = n.preset->name;
    }
    if (n.role == UsbNode::Role::SwitchHub || n.role == UsbNode::Role::Controller) {
        j["switch"] = n.switchIndex;
        j["upstreamPort"] = n.reader + 1;
    }
    // A negative downstreamPort means the node is on no switch port.
    if (n.downstreamPort >= 0) j["switchPort"] = n.downstreamPort + 1;
    return j;
}

// Flattens the tree with each parent ahead of its children. A root hub is not listed itself, but
// its children are still visited.
void Walk(const UsbNode& n, json& list) {
    if (n.role != UsbNode::Role::RootHub) list.push_back(NodeJson(n));
    for (const auto& [port, child] : n.children) Walk(*child, list);
}

json Report(const std::string& path, const World& w) {
    json switches = json::array();
    for (std::size_t s = 0; s < w.switches.size(); ++s) {
        const Switch& sw = w.switches[s];
        int index = static_cast<int>(s);
        json ups = json::array();
        for (const Upstream& u : sw.upstream) ups.push_back(UpstreamText(w, u));
        json connected = json::array();
        std::uint32_t mask = ConnectedMask(w, index);
        // Bit k stands for upstream port k + 1, so a mask of 5 lists ports 1 and 3.
        for (int k = 0; k < 4; ++k)
            if (mask & (1u << k)) connected.push_back(k + 1);
        json ports = json::array();
        for (int i = 0; i < 4; ++i) {
            const DownstreamPort& p = sw.ports[i];
            // A cascaded switch is looked for first, then a preset; a port with neither is
            // reported as null, which the text shows as "-".
            json device = p.cascade >= 0 ? json("switch") : p.preset.empty() ? json(nullptr) : json(p.preset);
            ports.push_back({{"port", i + 1}, {"device", device}, {"switchedTo", p.switchedTo},
                             {"attached", p.attached()}, {"busy", p.busy}, {"printing", p.printing},
                             {"deviceValue", DeviceValueJson(p.deviceValue)}});
        }
        json faults = json::object();
        // A fault is listed only while it can still strike, by count or by rate, so a switch
        // without faults has an empty object and prints no fault lines.
        auto fault = [&](const char* name, const FaultSetting& f) {
            if (f.next || f.rate > 0) faults[name] = {{"next", f.next}, {"rate", f.rate}};
        };
        fault("read", sw.faults.read);
        fault("write", sw.faults.write);
        fault("open", sw.faults.open);
        // The top switch has an empty path and is shown as "top", the same word that fault
        // --switch accepts.
        std::string at = SwitchPath(w, index);
        switches.push_back({{"switch", index}, {"on", at.empty() ? json("top") : json(at)}, {"upstream", ups},
                            {"connectedMask", mask}, {"connected", connected}, {"ports", ports},
                            {"faults", faults}});
    }
    json computers = json::array();
    for (const Computer& c : w.computers) {
        json sees = json::array();
        // A tree is built for each computer and dropped at the end of the pass; Walk has by then
        // copied what the report needs.
        ComputerTree tree(w, c.number);
        for (const auto& root : tree.roots()) Walk(*root, sees);
        json printers = json::array();
        // Only the job at the front is looked at, and a printingSinceMs of 0 counts as not
        // printing.
        for (const Printer& p : c.printers)
            printers.push_back({{"name", p.name}, {"default", p.isDefault}, {"jobs", p.jobs.size()},
                                {"printing", !p.jobs.empty() && p.jobs.front().printingSinceMs != 0}});
        computers.push_back({{"number", c.number}, {"power", c.power}, {"sees", sees}, {"printers", printers}});
    }
    return {{"file", path}, {"changeCounter", w.changeCounter}, {"switches", switches}, {"computers", computers}};
}

// Streaming a json string directly would print it with quotes, so strings are taken out with get
// first, while numbers are streamed as they are.
void PrintText(const json& r, std::ostream& out) {
    out << "World " << r["file"].get<std::string>() << " (change " << r["changeCounter"] << ")\n";
    for (const json& s : r["switches"]) {
        std::string on = s["on"].get<std::string>();
        out << "\n" << (on == "top" ? std::string("Switch") : "Switch on port " + on) << "\n";
        // Relies on at least four upstream entries; Report writes one for each element of the
        // switch's upstream.
        for (std::size_t k = 0; k < 4; ++k)
            out << "  upstream " << k + 1 << ": " << s["upstream"][k].get<std::string>() << "\n";
        out << "  live upstream ports:";
        if (s["connected"].empty()) out << " none";
        for (const json& k : s["connected"]) out << " " << k;
        out << "\n";
        for (const json& p : s["ports"]) {
            const json& d = p["deviceValue"];
            std::string device = p["device"].is_null() ? "-" : p["device"].get<std::string>();
            // A switchedTo of 0 means the port is switched to no computer.
            std::string to = p["switchedTo"] == 0 ? "nobody" : "PC " + std::to_string(p["switchedTo"].get<int>());
            out << "  port " << p["port"] << ": " << device << ", switched to " << to
                << (p["busy"].get<bool>() ? ", printer busy" : "")
                << (p["printing"].get<bool>() ? ", printing" : "") << "; device value 0x"
                << Hex(d["raw"].get<std::uint32_t>(), 2) << " (kind " << d["kind"] << " "
                << d["kindName"].get<std::string>() << ", R mark " << (d["redMark"].get<bool>() ? "on" : "off")
                << ", owner " << (d["owner"].is_null() ? std::string("none") : "PC " + d["owner"].dump()) << ")\n";
        }
        for (const auto& [name, f] : s["faults"].items())
            out << "  fault: " << name << " fails the next " << f["next"] << " calls, then at rate " << f["rate"] << "\n";
    }
    out << "\nWhat each computer sees\n";
    for (const json& c : r["computers"]) {
        out << "  PC " << c["number"] << (c["power"].get<bool>() ? "" : " (switched off)") << ":";
        if (c["sees"].empty()) out << " nothing";
        out << "\n";
        for (const json& n : c["sees"]) {
            out << "    " << n["name"].get<std::string>() << "  " << n["role"].get<std::string>();
            if (n.contains("preset")) out << " " << n["preset"].get<std::string>();
            if (n.contains("vendorId"))
                out << " (" << n["vendorId"].get<std::string>() << ":" << n["productId"].get<std::string>() << ")";
            if (n.contains("upstreamPort")) out << ", on upstream port " << n["upstreamPort"];
            if (n.contains("switchPort")) out << ", switch port " << n["switchPort"];
            out << "\n";
        }
        for (const json& p : c["printers"])
            out << "    printer \"" << p["name"].get<std::string>() << "\"" << (p["default"].get<bool>() ? " (default)" : "")
                << ", " << p["jobs"] << " job(s) queued" << (p["printing"].get<bool>() ? ", printing" : "") << "\n";
    }
}

}  // namespace

int RunShow(Invocation& call) {
    bool asJson = false;
    // Repeating --json does no harm; any other word is refused before the file is loaded.
    for (const std::string& a : call.args) {
        if (a != "--json") {
            call.err << "zellport-sim show: unexpected '" << a << "' (usage: show [--json])\n";
            return kUsage;
        }
        asJson = true;
    }
    World world;
    std::string error;
    if (!StateFile(call.worldPath).Load(world, error)) {
        call.err << "zellport-sim show: " << error << "\n";
        return kFailed;
    }
    json report = Report(call.worldPath, world);
    if (asJson)
        // The file's own name may be any bytes; a report is shown, never refused.
        call.out << report.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
    else
        PrintText(report, call.out);
    return kDone;
}

}  // namespace zp::sim::tool
