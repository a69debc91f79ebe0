#include "monitor/SwitchActions.h"

#include "hubctl/SwitchReading.h"
#include "model/DeviceKind.h"
#include "model/SwitchValues.h"

namespace zp::switching {
namespace {

// A device value of all bits set is what a broken read looks like; it is never written back.
constexpr std::uint32_t kUnreadValue = 0xFFFFFFFFu;
constexpr std::uint32_t kKindAndMark = 0x1F;
constexpr std::uint32_t kKindOnly = 0x0F;

constexpr bool IsIndex(std::int32_t i) { return i >= 0 && i < 4; }

DeviceValueWrite Send(Handle controller, std::int32_t port, std::uint32_t before, std::uint32_t value) {
    DeviceValueWrite w{true, false, before, value};
    w.sent = SetDEDOruFeatures(controller, SwitchValues::DeviceUsage(port), static_cast<std::int32_t>(value)) == 1;
    return w;
}

// The value read for port, or none when it must not be written back.
bool Readable(const HubFeatures& read, std::int32_t port, std::uint32_t& value) {
    if (!IsIndex(port)) return false;
    value = static_cast<std::uint32_t>(SwitchReading(read).D(port));
    return value != kUnreadValue;
}

// The default printer belongs to no computer and carries no mark: a picture not yet
// caught up with it may offer it for a drag or a right click, but its value stays what
// marks it.
bool IsDefaultPrinter(std::uint32_t value) {
    return value == static_cast<std::uint32_t>(SwitchValues::kDefaultPrinterValue);
}

}  // namespace

bool SendAssignRequest(Handle controller, std::int32_t port, std::int32_t pc) {
    if (!controller || !IsIndex(port) || !IsIndex(pc)) return false;
    return SetDEDOruFeatures(controller, SwitchValues::AssignUsage(port), pc + 1) == 1;
}

DeviceValueWrite WriteOwner(Handle controller, const HubFeatures& read, std::int32_t port, std::int32_t pc,
                            MarkOnGive mark) {
    std::uint32_t before = 0;
    if (!controller || !Readable(read, port, before)) return {};
    if (IsDefaultPrinter(before)) return {};
    std::uint32_t v = before & kKindAndMark;
    if (IsIndex(pc)) v |= static_cast<std::uint32_t>(SwitchValues::OwnerBitsForPC(pc));
    if (mark == MarkOnGive::Drop) v &= ~static_cast<std::uint32_t>(SwitchValues::kRedMarkBit);
    return Send(controller, port, before, v);
}

DeviceValueWrite RecordOwnerAfresh(Handle controller, std::int32_t port, std::int32_t pc, MarkOnGive mark) {
    if (!controller) return {};
    HubFeatures read{};
    if (GetDEDOruFeatures(controller, &read) != 1) return {};
    return WriteOwner(controller, read, port, pc, mark);
}

DeviceValueWrite WriteReleased(Handle controller, const HubFeatures& read, std::int32_t port) {
    std::uint32_t before = 0;
    if (!controller || !Readable(read, port, before)) return {};
    return Send(controller, port, before, before & kKindOnly);
}

DeviceValueWrite WriteMark(Handle controller, const HubFeatures& read, std::int32_t port, bool on) {
    std::uint32_t before = 0;
    if (!controller || !Readable(read, port, before)) return {};
    if (IsDefaultPrinter(before)) return {};
    const auto bit = static_cast<std::uint32_t>(SwitchValues::kRedMarkBit);
    return Send(controller, port, before, on ? (before | bit) : (before & ~bit));
}

DefaultPrinterChoice JudgeDefaultPrinter(const HubFeatures& read, std::int32_t port, std::int32_t& otherPort) {
    using namespace SwitchValues;
    otherPort = -1;
    if (!IsIndex(port)) return DefaultPrinterChoice::NothingAttached;
    const SwitchReading reading(read);
    if (!DeviceAttached(reading.A(port))) return DefaultPrinterChoice::NothingAttached;
    const std::int32_t device = reading.D(port);
    if (KindBits(device) == KindDefaultPrinter) return DefaultPrinterChoice::AlreadyTheDefault;
    if (KindBits(device) != KindPrinter) return DefaultPrinterChoice::NotAPrinter;
    if (OwnerComputer(device) != 0) return DefaultPrinterChoice::GivenAway;
    // A default chosen among several printers stays until the number of printers changes.
    for (std::int32_t k = 0; k < 4; ++k) {
        if (k != port && KindBits(reading.D(k)) == KindDefaultPrinter && DeviceAttached(reading.A(k))) {
            otherPort = k;
            return DefaultPrinterChoice::AnotherIsTheDefault;
        }
    }
    return DefaultPrinterChoice::Allowed;
}

DeviceValueWrite WriteDefaultPrinter(Handle controller, const HubFeatures& read, std::int32_t port) {
    std::int32_t other = -1;
    std::uint32_t before = 0;
    if (!controller || !Readable(read, port, before)) return {};
    if (JudgeDefaultPrinter(read, port, other) != DefaultPrinterChoice::Allowed) return {};
    return Send(controller, port, before, static_cast<std::uint32_t>(SwitchValues::kDefaultPrinterValue));
}

}  // namespace zp::switching
