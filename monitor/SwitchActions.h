// The switch writes of the gestures, in one place for the window and for zellportctl:
// giving a device to a computer (the assign request, then the owner), releasing it into
// the hub box, the R mark and the default USB printer. Each takes the open controller
// (borrowed, never closed here) and, where it keeps bits, the values just read, so a
// command and a gesture cannot write different bytes.
#pragma once

#include <cstdint>

#include "hubctl/ZellportHID.h"
#include "platform/Handle.h"

namespace zp::switching {

// One device-value write: whether the port and the value read allowed it, whether the
// controller took it, and the value before and after.
struct DeviceValueWrite {
    bool attempted = false;
    bool sent = false;
    std::uint32_t before = 0;
    std::uint32_t value = 0;
};

// A device handed on from a computer's tile leaves its R mark behind; one taken from the
// hub box keeps it.
enum class MarkOnGive { Keep, Drop };

// The switch connects port (0..3) to computer index pc (0..3). False when either is out
// of range (nothing sent) or the controller refused the report.
bool SendAssignRequest(Handle controller, std::int32_t port, std::int32_t pc);

// The owner bits of port's device set to computer index pc; any pc outside 0..3 only
// clears them. The kind and (with Keep) the R mark stay. Nothing is sent over the default
// printer's value.
DeviceValueWrite WriteOwner(Handle controller, const HubFeatures& read, std::int32_t port, std::int32_t pc,
                            MarkOnGive mark);

// The same after reading the switch afresh, as a drop does once the assign request is
// out; nothing without a controller or when the read fails.
DeviceValueWrite RecordOwnerAfresh(Handle controller, std::int32_t port, std::int32_t pc, MarkOnGive mark);

// Into the hub box: owner and R mark cleared, the kind kept. No assign request: the port
// stays switched to the computer that has it.
DeviceValueWrite WriteReleased(Handle controller, const HubFeatures& read, std::int32_t port);

// The R mark on or off, every other bit kept. Nothing is sent over the default printer's
// value.
DeviceValueWrite WriteMark(Handle controller, const HubFeatures& read, std::int32_t port, bool on);

// Whether port may become the default USB printer, judged on the values just read: a
// picture not yet caught up with the switch may offer a printer another computer has
// given away or made the default meanwhile. otherPort names the default found elsewhere.
enum class DefaultPrinterChoice { Allowed, NothingAttached, AlreadyTheDefault, NotAPrinter, GivenAway, AnotherIsTheDefault };
DefaultPrinterChoice JudgeDefaultPrinter(const HubFeatures& read, std::int32_t port, std::int32_t& otherPort);

// The default USB printer: the whole device value becomes the default-printer kind,
// with no owner and no R mark. Sent only when the values read allow the choice.
DeviceValueWrite WriteDefaultPrinter(Handle controller, const HubFeatures& read, std::int32_t port);

}  // namespace zp::switching
