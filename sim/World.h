// The simulated world: up to four computers and the switches cabled to them, as one
// plain value that the state file stores and every simulated backend reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zp::sim {

// How deep switches may hang below one another before a world counts as looping.
inline constexpr int kMaxCascadeDepth = 8;

// What a world may hold of the print servers: every tick walks them all, and a world of
// tens of thousands of printers or jobs would stall every window that reads it.
inline constexpr std::size_t kMaxPrintersPerComputer = 256;
inline constexpr std::size_t kMaxPrintJobs = 10000;  // in the whole world

// How a fault of one kind of controller call behaves: the next `next` calls fail, and
// after that each call fails with probability `rate`.
struct FaultSetting {
    std::uint32_t next = 0;
    double rate = 0.0;
    bool operator==(const FaultSetting&) const = default;
};

struct Faults {
    FaultSetting read;   // feature report reads
    FaultSetting write;  // feature report writes
    FaultSetting open;   // opening the controller
    bool operator==(const Faults&) const = default;
};

struct PrintJob {
    std::uint32_t id = 0;
    std::string document;
    // Wall-clock milliseconds at which the printer began printing it; 0 while it waits.
    std::int64_t printingSinceMs = 0;
    bool operator==(const PrintJob&) const = default;
};

struct Printer {
    std::string name;
    std::string driver;
    std::string port;        // e.g. "USB001"
    // The switch port (a port path, "2" or "3.1") of the printer this queue prints to;
    // empty for a queue that prints elsewhere.
    std::string switchPort;
    std::uint32_t attributes = 0;
    bool isDefault = false;
    bool workOffline = false;
    std::vector<PrintJob> jobs;
    bool operator==(const Printer&) const = default;
};

struct Computer {
    int number = 1;                        // 1..4
    bool power = true;
    std::vector<int> controllers{4, 2};    // root hub port count per host controller
    std::vector<Printer> printers;
    bool operator==(const Computer&) const = default;
};

// What feeds one upstream port of a switch.
struct Upstream {
    enum class Kind { None, Computer, Switch };
    Kind kind = Kind::None;
    // Kind::Computer: the computer, where its cable goes in, through which plain hubs.
    int pc = 0;
    int controller = 0;      // 0-based host controller
    int rootPort = 1;        // 1-based root hub port
    std::vector<int> hubs;   // ports of plain hubs between the root port and the switch
    bool cable = true;
    // Kind::Switch: the parent switch (index in World::switches) and its downstream port.
    int parentSwitch = -1;
    int parentPort = -1;     // 0..3
    bool operator==(const Upstream&) const = default;
};

struct DownstreamPort {
    std::string preset;            // empty: nothing plugged
    int cascade = -1;              // index of the switch plugged here, -1 none
    int switchedTo = 1;            // computer 1..4 (upstream port switchedTo - 1); 0 none
    std::uint32_t deviceValue = 0; // exactly as last written
    bool busy = false;
    // A job is printing on the device: it reads busy while it does.
    bool printing = false;
    bool attached() const { return !preset.empty() || cascade >= 0; }
    bool operator==(const DownstreamPort&) const = default;
};

struct Switch {
    Upstream upstream[4];
    DownstreamPort ports[4];
    Faults faults;
    bool operator==(const Switch&) const = default;
};

struct World {
    std::uint64_t changeCounter = 0;
    // How long a simulated printer takes for one job.
    std::int64_t printMs = 1500;
    std::vector<Computer> computers;   // computers[n - 1] is computer n
    std::vector<Switch> switches;      // switches[0] is the top switch
    bool operator==(const World&) const = default;

    const Computer* computer(int number) const;
    Computer* computer(int number);
};

// A fresh world: n computers (1..4), each cabled to upstream port n - 1 of one switch.
// The cables go in at different places so that searches below plain hubs get exercised.
World NewWorld(int computerCount);

}  // namespace zp::sim
