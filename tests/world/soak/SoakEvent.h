// One step of a soak: a gesture on one computer's window, a change of the world, a fault,
// a print job, an instance closed or started, or ticks. Each has a one-line text form
// (computers, ports and slots numbered 1..4 as the user sees them), so that a failing
// list can be printed, kept beside the test and read back.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace soak {

enum class Op {
    Tick,      // "tick": one tick on every computer whose timer runs; "tick PC": that one
    Drag,      // "drag PC port K pc N|hub [no]", "drag PC slot P K pc N|hub [no]"
    RMark,     // "rmark PC P K": right click on slot K of computer P's tile
    DblClick,  // "dblclick PC K": double click on hub-box port K
    Plug,      // "plug K PRESET"
    Unplug,    // "unplug K"
    Switch,    // "switch K PC": the switch's own button
    Cable,     // "cable PC on|off"
    Power,     // "power PC on|off"
    Fault,     // "fault read|write|open N": the next N such controller calls fail
    Busy,      // "busy K on|off"
    Print,     // "print PC K": a job for the printer on port K waits on computer PC
    JobsDone,  // "jobs done": every queued job has printed
    Spool,     // "spool PC S": computer PC's print-job watcher reports state S
    Close,     // "close PC": the program on computer PC is closed
    Start,     // "start PC": it is started again
};

enum class FaultOn { Read, Write, Open };

struct Event {
    Op op = Op::Tick;
    int pc = 0;         // the acting or affected computer, 1..4; 0: all (tick)
    int port = 0;       // 1..4
    int fromTile = 0;   // drag: 0 from hub-box port `port`, else from slot `port` of this tile
    int toTile = 0;     // drag: 0 into the hub box, else onto this tile; rmark: the tile
    bool on = false;    // cable, power, busy
    bool yes = true;    // drag: the answer to a question the drop asks
    FaultOn fault = FaultOn::Read;
    int count = 0;      // fault: calls that fail; spool: the state
    std::string preset; // plug
};

std::string ToText(const Event& event);
// False with a reason for a line that is not an event.
bool Parse(std::string_view line, Event& out, std::string& error);
// One event a line; blank lines and '#' comments are skipped.
bool ParseList(std::string_view text, std::vector<Event>& out, std::string& error);
std::string ListText(const std::vector<Event>& events);

// Which events a random run may draw: the operations, and for faults which calls fail.
struct Mix {
    std::set<Op> ops;
    std::set<FaultOn> faults;
    static Mix Everything();
    // From words as the text form starts them ("drag,plug,fault-open"); false with the
    // word that is none.
    static bool FromWords(std::string_view words, Mix& out, std::string& error);
};

// A random list of count events, the same for the same seed and mix.
std::vector<Event> RandomEvents(std::uint64_t seed, int count, const Mix& mix);

}  // namespace soak
