/*
 * Translates soak events to and from their one-line text and makes up seeded random lists of them.
 * ToText and Parse are two halves of one format, so a change to one needs the same change in the
 * other; ListText and ParseList apply them line by line. Mix::FromWords builds the choice of
 * operations that RandomEvents draws from, using the words that start the text lines. The
 * functions share constant tables and no changing state, so they can be called in any order.
 */
#include "tests/world/soak/SoakEvent.h"

#include <array>
#include <charconv>
#include <random>
#include <sstream>
#include <utility>

namespace soak {
namespace {

// One spelling for ToText, Parse and FromWords (which puts "fault-" before it). A FaultOn value
// without an entry here would print as an empty line, which ParseList skips, so the event would
// vanish from a kept list.
constexpr std::array<std::pair<FaultOn, const char*>, 3> kFaultNames{
    {{FaultOn::Read, "read"}, {FaultOn::Write, "write"}, {FaultOn::Open, "open"}}};

// The devices a soak plugs: each one's kind is known (see SoakChecks).
constexpr std::array<const char*, 9> kPresets{"printer", "printer-inkjet", "scanner", "storage", "camera",
                                              "keyboard", "mouse", "speaker", "ethernet"};

const char* OnOff(bool on) { return on ? "on" : "off"; }

// Splits at runs of spaces and tabs; an empty or blank line gives no words. The results are views
// into line, so the text behind it must outlive them.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        if (end > i) words.push_back(line.substr(i, end - i));
        i = end;
    }
    return words;
}

// Takes a word only if the whole of it is a decimal number within low..high: "3" passes for 1..4,
// while "3x", "+3" and "5" do not. out keeps its old value on failure.
bool Number(std::string_view word, int low, int high, int& out) {
    int value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || value < low || value > high) return false;
    out = value;
    return true;
}

bool Switch(std::string_view word, bool& out) {
    if (word == "on" || word == "off") {
        out = word == "on";
        return true;
    }
    return false;
}

}  // namespace

// Writes the fields that Parse reads back for the operation and leaves out the rest. Defaults are
// shown by absence: a tick for all computers is plain "tick", and a drag gets a last word only
// when the answer is no.
std::string ToText(const Event& e) {
    std::ostringstream s;
    switch (e.op) {
    case Op::Tick:
        s << "tick";
        if (e.pc != 0) s << ' ' << e.pc;
        break;
    case Op::Drag:
        s << "drag " << e.pc;
        if (e.fromTile == 0) {
            s << " port " << e.port;
        } else {
            s << " slot " << e.fromTile << ' ' << e.port;
        }
        if (e.toTile == 0) {
            s << " hub";
        } else {
            s << " pc " << e.toTile;
        }
        if (!e.yes) s << " no";
        break;
    case Op::RMark: s << "rmark " << e.pc << ' ' << e.toTile << ' ' << e.port; break;
    case Op::DblClick: s << "dblclick " << e.pc << ' ' << e.port; break;
    case Op::Plug: s << "plug " << e.port << ' ' << e.preset; break;
    case Op::Unplug: s << "unplug " << e.port; break;
    case Op::Switch: s << "switch " << e.port << ' ' << e.pc; break;
    case Op::Cable: s << "cable " << e.pc << ' ' << OnOff(e.on); break;
    case Op::Power: s << "power " << e.pc << ' ' << OnOff(e.on); break;
    case Op::Fault:
        for (const auto& [kind, name] : kFaultNames) {
            if (kind == e.fault) s << "fault " << name << ' ' << e.count;
        }
        break;
    case Op::Busy: s << "busy " << e.port << ' ' << OnOff(e.on); break;
    case Op::Print: s << "print " << e.pc << ' ' << e.port; break;
    case Op::JobsDone: s << "jobs done"; break;
    case Op::Spool: s << "spool " << e.pc << ' ' << e.count; break;
    case Op::Close: s << "close " << e.pc; break;
    case Op::Start: s << "start " << e.pc; break;
    }
    return s.str();
}

// Fills a fresh Event and copies it to out at the very end, so a rejected line leaves out as it
// was. Word counts are checked before words are indexed, and extra words are an error. Numbers are
// range-checked, but a preset's name is taken as it stands.
bool Parse(std::string_view line, Event& out, std::string& error) {
    const std::vector<std::string_view> w = Words(line);
    Event e;
    const auto fail = [&] {
        error = "not an event: " + std::string(line);
        return false;
    };
    if (w.empty()) return fail();
    const std::string_view op = w[0];
    const std::size_t n = w.size();
    if (op == "tick") {
        e.op = Op::Tick;
        // "tick 0" is refused: all computers are written by leaving the number out.
        if (n > 2 || (n == 2 && !Number(w[1], 1, 4, e.pc))) return fail();
    } else if (op == "drag") {
        e.op = Op::Drag;
        // The shortest drag, "drag 2 port 3 hub", has five words, so w[3] and w[4] exist from here
        // on.
        if (n < 5 || !Number(w[1], 1, 4, e.pc)) return fail();
        // Index of the first word not yet read. In "drag 2 slot 1 3 pc 4 no" it goes from 5 after
        // the source to 7 after the target and 8 after the answer, which equals n.
        std::size_t next = 0;
        if (w[2] == "port" && Number(w[3], 1, 4, e.port)) {
            // A slot source takes one word more than a port, so six words are needed for w[5] to
            // be there as the target.
            next = 4;
        } else if (w[2] == "slot" && n >= 6 && Number(w[3], 1, 4, e.fromTile) && Number(w[4], 1, 4, e.port)) {
            next = 5;
        } else {
            return fail();
        }
        if (w[next] == "hub") {
            next += 1;
        } else if (w[next] == "pc" && next + 1 < n && Number(w[next + 1], 1, 4, e.toTile)) {
            next += 2;
        } else {
            return fail();
        }
        if (next < n && w[next] == "no") {
            e.yes = false;
            next += 1;
        }
        if (next != n) return fail();
    } else if (op == "rmark") {
        e.op = Op::RMark;
        if (n != 4 || !Number(w[1], 1, 4, e.pc) || !Number(w[2], 1, 4, e.toTile) || !Number(w[3], 1, 4, e.port))
            return fail();
    } else if (op == "dblclick") {
        e.op = Op::DblClick;
        if (n != 3 || !Number(w[1], 1, 4, e.pc) || !Number(w[2], 1, 4, e.port)) return fail();
    } else if (op == "plug") {
        e.op = Op::Plug;
        if (n != 3 || !Number(w[1], 1, 4, e.port)) return fail();
        // Copied into a string because the word is a view into the caller's line.
        e.preset = std::string(w[2]);
    } else if (op == "unplug") {
        e.op = Op::Unplug;
        if (n != 2 || !Number(w[1], 1, 4, e.port)) return fail();
    } else if (op == "switch") {
        e.op = Op::Switch;
        if (n != 3 || !Number(w[1], 1, 4, e.port) || !Number(w[2], 1, 4, e.pc)) return fail();
    } else if (op == "cable" || op == "power") {
        e.op = op == "cable" ? Op::Cable : Op::Power;
        if (n != 3 || !Number(w[1], 1, 4, e.pc) || !Switch(w[2], e.on)) return fail();
    } else if (op == "fault") {
        e.op = Op::Fault;
        if (n != 3 || !Number(w[2], 1, 100, e.count)) return fail();
        bool known = false;
        for (const auto& [kind, name] : kFaultNames) {
            if (w[1] == name) {
                e.fault = kind;
                known = true;
            }
        }
        if (!known) return fail();
    } else if (op == "busy") {
        e.op = Op::Busy;
        if (n != 3 || !Number(w[1], 1, 4, e.port) || !Switch(w[2], e.on)) return fail();
    } else if (op == "print") {
        e.op = Op::Print;
        if (n != 3 || !Number(w[1], 1, 4, e.pc) || !Number(w[2], 1, 4, e.port)) return fail();
    } else if (op == "jobs") {
        e.op = Op::JobsDone;
        if (n != 2 || w[1] != "done") return fail();
    } else if (op == "spool") {
        e.op = Op::Spool;
        if (n != 3 || !Number(w[1], 1, 4, e.pc) || !Number(w[2], 0, 2, e.count)) return fail();
    } else if (op == "close" || op == "start") {
        e.op = op == "close" ? Op::Close : Op::Start;
        if (n != 2 || !Number(w[1], 1, 4, e.pc)) return fail();
    } else {
        return fail();
    }
    out = e;
    return true;
}

// Clears out first. At the first bad line it stops with false, and out then holds the events read
// before it.
bool ParseList(std::string_view text, std::vector<Event>& out, std::string& error) {
    out.clear();
    std::size_t start = 0;
    // The test is <= so that an empty text, or the end after a final newline, is one more blank
    // line. A last line without a newline is read too; start then passes the size and ends the
    // loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // A '#' cuts the line wherever it stands, so an event can have a remark after it.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        if (!Words(line).empty()) {
            Event e;
            if (!Parse(line, e, error)) return false;
            out.push_back(e);
        }
        start = end + 1;
    }
    return true;
}

std::string ListText(const std::vector<Event>& events) {
    std::string text;
    for (const Event& e : events) text += ToText(e) + "\n";
    return text;
}

Mix Mix::Everything() {
    Mix mix;
    for (Op op : {Op::Tick, Op::Drag, Op::RMark, Op::DblClick, Op::Plug, Op::Unplug, Op::Switch, Op::Cable,
                  Op::Power, Op::Fault, Op::Busy, Op::Print, Op::JobsDone, Op::Spool, Op::Close, Op::Start})
        mix.ops.insert(op);
    mix.faults = {FaultOn::Read, FaultOn::Write, FaultOn::Open};
    return mix;
}

// An empty list gives an empty mix and true. An unknown word gives false and leaves out unchanged.
bool Mix::FromWords(std::string_view words, Mix& out, std::string& error) {
    static constexpr std::array<std::pair<const char*, Op>, 16> kOps{{
        {"tick", Op::Tick}, {"drag", Op::Drag}, {"rmark", Op::RMark}, {"dblclick", Op::DblClick},
        {"plug", Op::Plug}, {"unplug", Op::Unplug}, {"switch", Op::Switch}, {"cable", Op::Cable},
        {"power", Op::Power}, {"busy", Op::Busy}, {"print", Op::Print}, {"jobs", Op::JobsDone},
        {"spool", Op::Spool}, {"close", Op::Close}, {"start", Op::Start}, {"fault", Op::Fault},
    }};
    Mix mix;
    // A copy, since commas are turned into spaces in place. It has to live through the loop below,
    // whose words are views into it.
    std::string list(words);
    for (char& c : list) {
        if (c == ',') c = ' ';
    }
    for (std::string_view word : Words(list)) {
        bool known = false;
        for (const auto& [name, op] : kOps) {
            if (word == name) {
                mix.ops.insert(op);
                known = true;
            }
        }
        // "fault-open" allows the fault operation with that one kind, and several such words add
        // up. Plain "fault" is found in kOps and gets every kind below.
        for (const auto& [kind, name] : kFaultNames) {
            if (word == std::string("fault-") + name) {
                mix.ops.insert(Op::Fault);
                mix.faults.insert(kind);
                known = true;
            }
        }
        if (word == "fault") mix.faults = {FaultOn::Read, FaultOn::Write, FaultOn::Open};
        if (!known) {
            error = "no such kind of event: " + std::string(word);
            return false;
        }
    }
    out = mix;
    return true;
}

// The order and number of draws are part of the result: adding, dropping or moving a pick changes
// the events that follow for the same seed. The standard leaves the distribution's algorithm to
// the library, so a seed may give another list with another standard library; the text form does
// not depend on that.
std::vector<Event> RandomEvents(std::uint64_t seed, int count, const Mix& mix) {
    // Ticks come often, so that what a gesture or a change started gets looked at.
    static constexpr std::array<std::pair<Op, int>, 16> kWeights{{
        {Op::Tick, 40}, {Op::Drag, 14}, {Op::RMark, 6}, {Op::DblClick, 4}, {Op::Plug, 7}, {Op::Unplug, 4},
        {Op::Switch, 5}, {Op::Cable, 3}, {Op::Power, 2}, {Op::Fault, 4}, {Op::Busy, 2}, {Op::Print, 3},
        {Op::JobsDone, 2}, {Op::Spool, 2}, {Op::Close, 1}, {Op::Start, 1},
    }};
    std::vector<std::pair<Op, int>> weights;
    int total = 0;
    for (const auto& [op, weight] : kWeights) {
        if (!mix.ops.count(op)) continue;
        // Without a kind to choose from, a fault draw below would have an empty range.
        if (op == Op::Fault && mix.faults.empty()) continue;
        weights.push_back({op, weight});
        total += weight;
    }
    std::vector<Event> events;
    // Nothing to draw from, and pick(0, -1) is not a valid range.
    if (total == 0) return events;
    std::mt19937_64 random(seed);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // The set is sorted, so the order in which the kinds were named does not affect the draw.
    const std::vector<FaultOn> faults(mix.faults.begin(), mix.faults.end());
    for (int n = 0; n < count; ++n) {
        // Walks the weights until the roll falls inside one. With tick (40) and drag (14) total is
        // 54: a roll of 45 is past tick, leaves 5, and 5 < 14 gives drag. Leaving operations out
        // raises the share of the rest; with all of them the total is 100.
        int roll = pick(0, total - 1);
        Op op = weights.front().first;
        for (const auto& [candidate, weight] : weights) {
            if (roll < weight) {
                op = candidate;
                break;
            }
            roll -= weight;
        }
        Event e;
        e.op = op;
        switch (op) {
        // One tick in four is for a single computer, so that computers also get out of step with
        // each other.
        case Op::Tick: e.pc = pick(0, 3) == 0 ? pick(1, 4) : 0; break;
        case Op::Drag:
            e.pc = pick(1, 4);
            e.port = pick(1, 4);
            // Half the drags start from the hub box; the target below is the hub box one time in
            // five.
            e.fromTile = pick(0, 1) == 0 ? 0 : pick(1, 4);
            e.toTile = pick(0, 4);
            e.yes = pick(0, 3) != 0;
            break;
        case Op::RMark:
            e.pc = pick(1, 4);
            e.toTile = pick(1, 4);
            e.port = pick(1, 4);
            break;
        case Op::DblClick:
            e.pc = pick(1, 4);
            e.port = pick(1, 4);
            break;
        case Op::Plug:
            e.port = pick(1, 4);
            e.preset = kPresets[static_cast<std::size_t>(pick(0, static_cast<int>(kPresets.size()) - 1))];
            break;
        case Op::Unplug:
        case Op::Busy:
            e.port = pick(1, 4);
            // Matters for busy; the text of an unplug does not carry it.
            e.on = pick(0, 1) == 1;
            break;
        case Op::Switch:
            e.port = pick(1, 4);
            e.pc = pick(1, 4);
            break;
        case Op::Cable:
        case Op::Power:
            e.pc = pick(1, 4);
            e.on = pick(0, 2) != 0;  // mostly back on, so that most computers take part
            break;
        case Op::Fault:
            e.fault = faults[static_cast<std::size_t>(pick(0, static_cast<int>(faults.size()) - 1))];
            e.count = pick(1, 3);
            break;
        case Op::Print:
            e.pc = pick(1, 4);
            e.port = pick(1, 4);
            break;
        case Op::JobsDone: break;
        case Op::Spool:
            e.pc = pick(1, 4);
            e.count = pick(0, 2);
            break;
        case Op::Close:
        case Op::Start: e.pc = pick(1, 4); break;
        }
        events.push_back(e);
    }
    return events;
}

}  // namespace soak
