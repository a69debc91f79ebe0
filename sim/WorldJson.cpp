/*
 * Converts a World to a JSON document and back. Writing walks the computers and switches and
 * checks nothing; reading goes through Parse, where small typed helpers fetch the fields and throw
 * Invalid, with the place in the document, at the first bad one. Parse reads all switches before
 * it checks the cascades between them, because a link may name a switch that comes later in the
 * list. WorldFromJson is the boundary where exceptions become false and an error text. Both
 * directions must agree on key names and ranges, or a saved world will not load again.
 */
#include "sim/WorldJson.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "sim/PresetCatalog.h"

namespace zp::sim {
namespace {

using nlohmann::json;

// Parse accepts no other number, so raising it shuts out existing files unless Parse also learns
// to take the old one. An optional field needs no new number: Parse reads it if present and
// otherwise keeps the default.
constexpr int kFormat = 1;

// Not derived from std::exception, so WorldFromJson needs a catch clause of its own for it.
struct Invalid {
    std::string what;
};

json FaultToJson(const FaultSetting& f) { return {{"next", f.next}, {"rate", f.rate}}; }

// The reader tells the two object forms apart by the key "computer", so the switch form must never
// carry that key.
json UpstreamToJson(const Upstream& u) {
    switch (u.kind) {
    case Upstream::Kind::Computer:
        return {{"computer", u.pc}, {"controller", u.controller}, {"rootPort", u.rootPort},
                {"hubs", u.hubs}, {"cable", u.cable}};
    case Upstream::Kind::Switch:
        return {{"switch", u.parentSwitch}, {"port", u.parentPort}};
    case Upstream::Kind::None:
        break;
    }
    return nullptr;
}

// T selects the type check at compile time. The bool branch must come first, because
// std::is_integral holds for bool too and would demand an integer. A floating-point T also takes a
// whole number such as 1, while an integer T refuses 1.0.
template <class T>
T Get(const json& j, const char* key, const std::string& where) {
    if (!j.is_object() || !j.contains(key)) throw Invalid{where + ": missing \"" + key + "\""};
    const json& v = j.at(key);
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) throw Invalid{where + ": \"" + key + "\" must be true or false"};
    } else if constexpr (std::is_integral_v<T>) {
        if (!v.is_number_integer()) throw Invalid{where + ": \"" + key + "\" must be an integer"};
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!v.is_number()) throw Invalid{where + ": \"" + key + "\" must be a number"};
    } else {
        if (!v.is_string()) throw Invalid{where + ": \"" + key + "\" must be a text"};
    }
    return v.get<T>();
}

// Both bounds are inclusive. The value is compared as a long long, so callers may narrow the
// result without losing bits. An unsigned number too big for long long wraps to a negative one,
// 18446744073709551615 to -1 for example, and falls below the lower bound, which is 0 or 1 in the
// calls here.
long long Int(const json& j, const char* key, const std::string& where, long long lo, long long hi) {
    long long v = Get<long long>(j, key, where);
    if (v < lo || v > hi)
        throw Invalid{where + ": \"" + key + "\" must lie in " + std::to_string(lo) + ".." + std::to_string(hi)};
    return v;
}

// Returns a reference into j, not a copy, so the document must outlive its use. An empty list
// passes; callers that need entries check the size themselves.
const json& Array(const json& j, const char* key, const std::string& where) {
    if (!j.is_object() || !j.contains(key) || !j.at(key).is_array())
        throw Invalid{where + ": \"" + key + "\" must be a list"};
    return j.at(key);
}

FaultSetting FaultFromJson(const json& j, const std::string& where) {
    FaultSetting f;
    f.next = static_cast<std::uint32_t>(Int(j, "next", where, 0, 1000000000));
    f.rate = Get<double>(j, "rate", where);
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // as well.
    if (!(f.rate >= 0.0 && f.rate <= 1.0)) throw Invalid{where + ": \"rate\" must lie in 0..1"};
    return f;
}

Upstream UpstreamFromJson(const json& j, const std::string& where) {
    Upstream u;
    if (j.is_null()) return u;
    if (!j.is_object()) throw Invalid{where + " must be an object or null"};
    // An object holding both forms is read as a computer link; one holding neither fails below on
    // the missing "switch".
    if (j.contains("computer")) {
        u.kind = Upstream::Kind::Computer;
        u.pc = static_cast<int>(Int(j, "computer", where, 1, 4));
        u.controller = static_cast<int>(Int(j, "controller", where, 0, 31));
        u.rootPort = static_cast<int>(Int(j, "rootPort", where, 1, 15));
        for (const json& h : Array(j, "hubs", where)) {
            if (!h.is_number_integer() || h.get<long long>() < 1 || h.get<long long>() > 4)
                throw Invalid{where + ": \"hubs\" must list hub ports 1..4"};
            u.hubs.push_back(h.get<int>());
        }
        if (u.hubs.size() > 4) throw Invalid{where + ": at most four hubs on the way"};
        u.cable = Get<bool>(j, "cable", where);
    } else {
        u.kind = Upstream::Kind::Switch;
        // Only the bounds are checked here. Whether that switch exists and its port really carries
        // this one is settled at the end of Parse.
        u.parentSwitch = static_cast<int>(Int(j, "switch", where, 0, 63));
        u.parentPort = static_cast<int>(Int(j, "port", where, 0, 3));
    }
    return u;
}

Printer PrinterFromJson(const json& j, const std::string& where) {
    Printer p;
    p.name = Get<std::string>(j, "name", where);
    p.driver = Get<std::string>(j, "driver", where);
    p.port = Get<std::string>(j, "port", where);
    p.attributes = static_cast<std::uint32_t>(Int(j, "attributes", where, 0, 0xFFFFFFFFLL));
    p.isDefault = Get<bool>(j, "default", where);
    p.workOffline = Get<bool>(j, "workOffline", where);
    // Worlds written before print jobs could print lack these.
    if (j.contains("switchPort")) p.switchPort = Get<std::string>(j, "switchPort", where);
    for (const json& job : Array(j, "jobs", where)) {
        PrintJob printJob{static_cast<std::uint32_t>(Int(job, "id", where + " job", 0, 0xFFFFFFFFLL)),
                          Get<std::string>(job, "document", where + " job"), 0};
        // Without the key the job keeps the 0 it was built with above.
        if (job.contains("printingSince"))
            printJob.printingSinceMs = Int(job, "printingSince", where + " job", 0, std::numeric_limits<long long>::max());
        p.jobs.push_back(printJob);
    }
    return p;
}

World Parse(const json& d) {
    if (!d.is_object()) throw Invalid{"the document is not a JSON object"};
    // Tested before the other fields, so a file of another format is refused for that reason and
    // not for some field it lacks.
    if (Int(d, "format", "world", 0, 1000) != kFormat) throw Invalid{"unknown world format"};
    World w;
    w.changeCounter = static_cast<std::uint64_t>(
        Int(d, "changeCounter", "world", 0, std::numeric_limits<long long>::max()));
    if (d.contains("printMs")) w.printMs = Int(d, "printMs", "world", 0, 3600000);
    std::size_t jobs = 0;
    for (const json& c : Array(d, "computers", "world")) {
        // Counts the position in the list, not the computer's own number: the first entry is
        // "computer 1" in messages even if its number is 3.
        std::string where = "computer " + std::to_string(w.computers.size() + 1);
        Computer pc;
        pc.number = static_cast<int>(Int(c, "number", where, 1, 4));
        if (w.computer(pc.number)) throw Invalid{where + ": computer number used twice"};
        pc.power = Get<bool>(c, "power", where);
        // The loop below appends, so any controllers a new Computer starts with would otherwise
        // mix with those from the file.
        pc.controllers.clear();
        for (const json& n : Array(c, "controllers", where)) {
            if (!n.is_number_integer() || n.get<long long>() < 1 || n.get<long long>() > 15)
                throw Invalid{where + ": a root hub has 1..15 ports"};
            pc.controllers.push_back(n.get<int>());
        }
        // Linux counts every bus as a controller, two per xHCI controller: machines with
        // more than ten are common.
        if (pc.controllers.empty() || pc.controllers.size() > 32)
            throw Invalid{where + ": 1..32 host controllers"};
        const json& printers = Array(c, "printers", where);
        if (printers.size() > kMaxPrintersPerComputer)
            throw Invalid{where + ": more than " + std::to_string(kMaxPrintersPerComputer) +
                          " printers, more than a world may hold"};
        for (const json& p : printers) {
            // The limit covers the whole world, so jobs carries the sum over all printers read so
            // far. The length of the list is added before PrinterFromJson runs, so an oversized
            // list is refused without being copied.
            if (jobs + Array(p, "jobs", where + " printer").size() > kMaxPrintJobs)
                throw Invalid{"more than " + std::to_string(kMaxPrintJobs) + " print jobs, more than a world may hold"};
            pc.printers.push_back(PrinterFromJson(p, where + " printer"));
            jobs += pc.printers.back().jobs.size();
        }
        w.computers.push_back(pc);
    }
    if (w.computers.empty() || w.computers.size() > 4) throw Invalid{"a world has 1..4 computers"};

    const json& switches = Array(d, "switches", "world");
    if (switches.empty() || switches.size() > 64) throw Invalid{"a world has 1..64 switches"};
    for (const json& s : switches) {
        // Switches are named by index from 0 but their ports from 1, so "switch 2 port 3" in a
        // message means switches[2].ports[2].
        std::string where = "switch " + std::to_string(w.switches.size());
        Switch sw;
        const json& ups = Array(s, "upstream", where);
        const json& ports = Array(s, "ports", where);
        if (ups.size() != 4 || ports.size() != 4) throw Invalid{where + ": four upstream and four downstream ports"};
        for (int k = 0; k < 4; ++k)
            sw.upstream[k] = UpstreamFromJson(ups[k], where + " upstream " + std::to_string(k + 1));
        for (int i = 0; i < 4; ++i) {
            std::string pw = where + " port " + std::to_string(i + 1);
            const json& p = ports[i];
            DownstreamPort& port = sw.ports[i];
            if (!p.is_object() || !p.contains("device")) throw Invalid{pw + ": missing \"device\""};
            if (!p.at("device").is_null()) {
                port.preset = Get<std::string>(p, "device", pw);
                const Preset* preset = FindPreset(port.preset);
                // A switch plugged into a port is expressed by "cascade", never as a device.
                if (!preset || preset->isSwitch) throw Invalid{pw + ": unknown device \"" + port.preset + "\""};
                // Stores the catalogue's name in place of the file's text, so the world holds one
                // spelling per device.
                port.preset = preset->name;
            }
            // Starts at 1 because switch 0 is the top and hangs on nothing. Without the key the
            // default stays, and a negative value means no cascade.
            if (p.contains("cascade")) port.cascade = static_cast<int>(Int(p, "cascade", pw, 1, 63));
            if (port.cascade >= 0 && !port.preset.empty()) throw Invalid{pw + ": a device and a switch at once"};
            port.switchedTo = static_cast<int>(Int(p, "switchedTo", pw, 0, 4));
            port.deviceValue = static_cast<std::uint32_t>(Int(p, "deviceValue", pw, 0, 255));
            port.busy = Get<bool>(p, "busy", pw);
            if (p.contains("printing")) port.printing = Get<bool>(p, "printing", pw);
        }
        // Null, {} and [] all count as empty and leave the default faults. Anything else must be
        // an object with all three kinds.
        if (s.contains("faults") && !s.at("faults").empty()) {
            const json& f = s.at("faults");
            auto fault = [&](const char* kind) {
                if (!f.is_object() || !f.contains(kind))
                    throw Invalid{where + ": \"faults\" must hold \"read\", \"write\" and \"open\""};
                return FaultFromJson(f.at(kind), where + " " + kind + " fault");
            };
            sw.faults.read = fault("read");
            sw.faults.write = fault("write");
            sw.faults.open = fault("open");
        }
        w.switches.push_back(sw);
    }

    // Cascades form a tree: each further switch hangs on exactly one port of an earlier one.
    std::vector<int> parents(w.switches.size(), 0);
    for (std::size_t s = 0; s < w.switches.size(); ++s) {
        for (int i = 0; i < 4; ++i) {
            int c = w.switches[s].ports[i].cascade;
            if (c < 0) continue;
            // A cascade may only point to a higher index, which rules out loops. With three
            // switches, switch 1 may carry 2, but not 0 or itself, and 3 does not exist. The check
            // also keeps the indexing by c below in range.
            if (c <= static_cast<int>(s) || c >= static_cast<int>(w.switches.size()))
                throw Invalid{"switch " + std::to_string(s) + " port " + std::to_string(i + 1) + ": bad cascade"};
            ++parents[c];
            // Exactly one upstream of the child must name this port: 0 means the link is
            // one-sided, 2 that two upstreams claim the same port.
            int links = 0;
            for (const Upstream& u : w.switches[c].upstream)
                if (u.kind == Upstream::Kind::Switch && u.parentSwitch == static_cast<int>(s) && u.parentPort == i)
                    ++links;
            if (links != 1) throw Invalid{"switch " + std::to_string(c) + ": not linked back to its parent port"};
        }
        // The same link seen from the child. The size test must stay before the indexing;
        // parentPort was already held to 0..3 by UpstreamFromJson. A port without a cascade is
        // negative and so never equals s.
        for (const Upstream& u : w.switches[s].upstream)
            if (u.kind == Upstream::Kind::Switch &&
                (u.parentSwitch >= static_cast<int>(w.switches.size()) ||
                 w.switches[u.parentSwitch].ports[u.parentPort].cascade != static_cast<int>(s)))
                throw Invalid{"switch " + std::to_string(s) + ": upstream names a port that does not carry it"};
    }
    // Two ports may each carry switch 2 while two of its upstreams link back correctly, and the
    // checks above accept that. Only the count shows it: parents[2] is then 2. Switch 0 is skipped
    // because no cascade can name it.
    for (std::size_t s = 1; s < w.switches.size(); ++s)
        if (parents[s] != 1) throw Invalid{"switch " + std::to_string(s) + " hangs on no port"};
    return w;
}

}  // namespace

// Lists are started with json::array() because a default json is null, which Array refuses on
// reading when there are no printers or jobs.
json WorldToJson(const World& world) {
    json computers = json::array();
    for (const Computer& c : world.computers) {
        json printers = json::array();
        for (const Printer& p : c.printers) {
            json jobs = json::array();
            for (const PrintJob& job : p.jobs)
                jobs.push_back({{"id", job.id}, {"document", job.document}, {"printingSince", job.printingSinceMs}});
            printers.push_back({{"name", p.name}, {"driver", p.driver}, {"port", p.port},
                                {"switchPort", p.switchPort}, {"attributes", p.attributes},
                                {"default", p.isDefault}, {"workOffline", p.workOffline}, {"jobs", jobs}});
        }
        computers.push_back({{"number", c.number}, {"power", c.power}, {"controllers", c.controllers},
                             {"printers", printers}});
    }
    json switches = json::array();
    for (const Switch& s : world.switches) {
        json ups = json::array();
        json ports = json::array();
        for (const Upstream& u : s.upstream) ups.push_back(UpstreamToJson(u));
        for (const DownstreamPort& p : s.ports) {
            json port = {{"device", p.preset.empty() ? json(nullptr) : json(p.preset)},
                         {"switchedTo", p.switchedTo}, {"deviceValue", p.deviceValue}, {"busy", p.busy},
                         {"printing", p.printing}};
            // Left out when negative, since the reader takes only 1..63 for this key.
            if (p.cascade >= 0) port["cascade"] = p.cascade;
            ports.push_back(port);
        }
        switches.push_back({{"upstream", ups}, {"ports", ports},
                            {"faults", {{"read", FaultToJson(s.faults.read)},
                                        {"write", FaultToJson(s.faults.write)},
                                        {"open", FaultToJson(s.faults.open)}}}});
    }
    return {{"format", kFormat}, {"changeCounter", world.changeCounter}, {"printMs", world.printMs},
            {"computers", computers}, {"switches", switches}};
}

bool WorldFromJson(const json& document, World& out, std::string& error) {
    try {
        // Parse builds a separate World, so a throw leaves before out is assigned.
        out = Parse(document);
        return true;
    } catch (const Invalid& e) {
        error = e.what;
    } catch (const std::exception& e) {
        // Takes what the JSON library or the standard library throws during parsing.
        error = e.what();
    }
    return false;
}

}  // namespace zp::sim
