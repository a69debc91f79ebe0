// Four computers on one simulated switch, each running a whole program instance, driven
// by soak events: gestures through the view's handlers, changes of the world, faults,
// print jobs, instances closed and started again, and ticks by hand. Every step is
// checked as it happens; Settle lets the faults stop and checks what all computers show.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/SimComputer.h"
#include "sim/TempWorld.h"
#include "tests/world/soak/SoakEvent.h"

class CSwitchApp;

namespace soak {

class SoakWorld {
public:
    SoakWorld();
    ~SoakWorld();
    SoakWorld(const SoakWorld&) = delete;
    SoakWorld& operator=(const SoakWorld&) = delete;

    // What the step broke, or empty.
    std::string Apply(const Event& event);
    // The faults stop; after quietTicks ticks on every computer the switch and every
    // connected computer's window must agree.
    std::string Settle(int quietTicks);
    std::uint64_t ticks() const { return ticks_; }
    // The switch and what every running computer shows, one line each.
    std::string Describe() const;

private:
    struct Computer {
        std::unique_ptr<zp::sim::SimComputer> sim;
        std::unique_ptr<CSwitchApp> app;
        std::int32_t answer = 0;  // to the next question a message box asks
        int starts = 0;
    };

    bool Running(int pc) const { return pcs_[pc - 1].app != nullptr; }
    void StartProgram(int pc);
    void CloseProgram(int pc);
    std::string TickOne(int pc);
    std::string Gesture(const Event& event);
    std::string Wake();
    // A world edit as zellport-sim makes it; a refused one changes nothing.
    template <class F>
    void Edit(F change);
    // Each computer whose USB tree changed hears of it, as its event source would tell it.
    void DeliverDeviceChanges();
    // The checks after every step: handles, model invariants, no kind lost.
    std::string CheckStep(const std::string& step, std::size_t handlesBefore, const std::array<std::uint32_t, 4>& before);
    std::array<std::uint32_t, 4> DeviceValues() const;

    TempWorld world_;
    std::array<Computer, 4> pcs_;
    // A port unplugged since its kind was last seen: losing the kind is right there.
    std::array<bool, 4> unplugged_{};
    std::size_t handlesAtStart_ = 0;
    std::uint64_t ticks_ = 0;
    std::uint64_t rounds_ = 0;  // rounds of ticks on every computer
};

struct Outcome {
    std::string failure;  // empty: passed
    int step = -1;        // the event that failed; the list's length for the settling
};

// A monitor parked by failed opens is woken after this many rounds of ticks, as its wake
// timer would run out.
int RoundsPerWake();

// A fresh world, the events one after the other, then the settling. With trace, each
// event is printed with what the world looks like after it.
Outcome Run(const std::vector<Event>& events, int quietTicks, bool trace = false);

}  // namespace soak
