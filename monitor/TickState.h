// What one monitor tick works on: the two handles it opened, the switch values it read
// (updated whenever the tick writes a device value) and the passes' tick-local flags.
// The handles are closed when the tick ends, on every way out.
#pragma once

#include <cstdint>

#include "hubctl/SwitchReading.h"
#include "hubctl/ZellportHID.h"
#include "model/SwitchValues.h"
#include "platform/Handle.h"

class TickState {
public:
    TickState(zp::Handle hubHandle, zp::Handle controllerHandle) : hub(hubHandle), controller(controllerHandle) {}
    ~TickState() {
        if (hub) zp::CloseHandle(hub);
        if (controller) zp::CloseHandle(controller);
    }
    TickState(const TickState&) = delete;
    TickState& operator=(const TickState&) = delete;

    // A(i), D(i), M and b of one reading.
    std::int32_t A(std::int32_t i) const { return SwitchReading(values).A(i); }
    std::int32_t D(std::int32_t i) const { return SwitchReading(values).D(i); }
    std::int32_t M() const { return SwitchReading(values).M(); }
    std::int32_t b() const { return SwitchValues::ReaderUpstreamPort(A(0)); }
    bool SwitchedHere(std::int32_t i) const { return SwitchValues::SwitchedToThisComputer(A(i)); }

    // Writes a device value to port i and keeps it as D(i) for the rest of the tick.
    // Writes a device value and keeps it for the rest of the tick; false when the switch
    // did not take it.
    bool WriteD(std::int32_t i, std::int32_t value) {
        const bool written = SetDEDOruFeatures(controller, SwitchValues::DeviceUsage(i), value) == 1;
        values.entries[4 + (i & 3)].value = static_cast<std::uint32_t>(value);
        return written;
    }
    // Reads the switch into a zeroed record; false when the read failed (zeros left).
    bool Read() {
        values = HubFeatures{};
        return GetDEDOruFeatures(controller, &values) == 1;
    }

    zp::Handle hub;
    zp::Handle controller;
    HubFeatures values{};

    // The passes' tick-local flags.
    std::int32_t kindShown = 0;
    std::int32_t ownerTouched = 0;
    std::int32_t anyAttached = 0;
    // Per port: the owner pass found a new owner in its device value this tick.
    std::int32_t ownerChanged[4] = {};
    // Per port: the computer recorded as switched to when the tick began, before the
    // owner pass put in the owner's computer.
    std::int32_t selectedBefore[4] = {-1, -1, -1, -1};
};
