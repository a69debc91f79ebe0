// The bits of the switch controller's values as the model reads them. Per downstream
// port i: a control value, a device value and a write-only assign request; one
// connected mask for the switch.
#pragma once

#include <cstdint>

namespace SwitchValues {

constexpr std::int32_t ControlUsage(std::int32_t port) { return 18 + 16 * port; }
constexpr std::int32_t DeviceUsage(std::int32_t port) { return 26 + 16 * port; }
constexpr std::int32_t AssignUsage(std::int32_t port) { return 27 + 16 * port; }
constexpr std::int32_t kConnectedMaskUsage = 236;

// Device value 12 with no owner and no R mark: the default USB printer.
constexpr std::int32_t kDefaultPrinterValue = 12;

// Control value.
constexpr std::int32_t kAttachedBit = 0x08;
constexpr std::int32_t kPrinterBusyBit = 0x20;

// The computer (1..4) the port is switched to; 0 none.
constexpr std::int32_t SelectedComputer(std::int32_t control) { return control & 0x07; }
constexpr bool DeviceAttached(std::int32_t control) { return (control & kAttachedBit) != 0; }
constexpr bool PrinterBusy(std::int32_t control) { return (control & kPrinterBusyBit) != 0; }
// Upstream port (0..3) of the computer that reads the value.
constexpr std::int32_t ReaderUpstreamPort(std::int32_t control) { return (control >> 6) & 0x03; }
constexpr bool SwitchedToThisComputer(std::int32_t control) {
    return ReaderUpstreamPort(control) + 1 == SelectedComputer(control);
}

// Device value.
constexpr std::int32_t kRedMarkBit = 0x10;
constexpr std::int32_t kOwnerMask = 0xE0;

constexpr std::int32_t KindBits(std::int32_t device) { return device & 0x0F; }
constexpr bool HasRedMark(std::int32_t device) { return (device & kRedMarkBit) != 0; }
constexpr std::int32_t OwnerBits(std::int32_t device) { return device & kOwnerMask; }
// The owner computer (1..4; 5..7 name no computer); 0 none.
constexpr std::int32_t OwnerComputer(std::int32_t device) { return (device >> 5) & 0x07; }
// Owner bits for computer index pc (0..3).
constexpr std::int32_t OwnerBitsForPC(std::int32_t pc) { return ((pc + 1) << 5) & kOwnerMask; }
// The device value with its kind bits replaced, keeping the R mark and the owner.
constexpr std::int32_t WithKind(std::int32_t device, std::int32_t kind) {
    return (kind & 0x0F) | (device & 0xF0);
}

// Connected mask.
constexpr bool ComputerConnected(std::int32_t mask, std::int32_t pc) {
    return pc >= 0 && pc < 4 && ((mask >> pc) & 1) != 0;
}

}  // namespace SwitchValues
