// The device kinds: the code the program writes into the low four bits of a port's
// device value, so every computer on the switch shows the same kind. The table below
// is the one place a kind is written; everything else reads it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/FixedString.h"

enum DeviceKind : std::int32_t {
    KindNone = 0,
    KindAudio = 1,
    KindMouse = 2,
    KindKeyboard = 3,
    KindJoystick = 4,
    KindHub = 5,
    KindStorage = 6,
    KindScanner = 7,
    KindCamera = 8,
    KindPrinter = 9,
    KindEthernet = 10,
    KindGeneric = 11,
    KindDefaultPrinter = 12,
};

struct KindFacts {
    DeviceKind code;
    std::string_view pictureKey;   // the base ("B") picture
    std::string_view displayName;  // blanks included; empty for KindNone, which leaves names alone
    std::string_view nameKeyword;  // found in a device's own name; empty when the name never gives the kind
    std::string_view word;         // the kind in the tools' sentences ("scanner now owned by PC 2")
};

// Indexed by code. Keywords are tried in table order, so a name holding several gives
// the kind written first.
inline constexpr KindFacts kKinds[] = {
    {KindNone, "", "", "", "device"},  // a device whose kind is not recorded yet
    {KindAudio, "BAudio", " USB Speaker ", "Audio", "speaker"},
    {KindMouse, "BMouse", " USB Mouse ", "Mouse", "mouse"},
    {KindKeyboard, "BKeyboard", " USB Keyboard ", "Keyboard", "keyboard"},
    {KindJoystick, "BJoystick", " USB Gaming Device ", "Joystick", "game controller"},
    {KindHub, "BHub", " USB Hub ", "Hub", "hub"},
    {KindStorage, "BStorage", " USB Mass Storage Device ", "Storage", "storage device"},
    {KindScanner, "BScanner", " USB Scanner ", "Scan", "scanner"},
    {KindCamera, "BCamera", " USB Camera ", "Camera", "camera"},
    {KindPrinter, "BPrinter", "USB Printer", "Printer", "printer"},
    {KindEthernet, "BEthernet", " USB Ethernet ", "Ethernet", "network adapter"},
    {KindGeneric, "BGeneric", "USB Generic Device", "", "device"},
    {KindDefaultPrinter, "BPrinter", "USB Printer", "", "printer"},
};

inline constexpr std::size_t kKindCount = std::size(kKinds);

constexpr bool KindsAreInCodeOrder() {
    for (std::size_t i = 0; i < kKindCount; ++i)
        if (kKinds[i].code != static_cast<std::int32_t>(i)) return false;
    return true;
}
static_assert(KindsAreInCodeOrder(), "kKinds is indexed by kind code");
// The device value keeps the kind in four bits.
static_assert(kKindCount <= 16, "a kind code must fit the device value's kind bits");

constexpr bool IsKnownKind(std::int32_t code) {
    return code >= 0 && static_cast<std::size_t>(code) < kKindCount;
}

// Whether a device classified as found on a port whose device was known as known is
// another device: only classified kinds count (a generic result never does, nor an
// unrecorded kind), and a printer published as the default or a plain one is the same.
constexpr bool IsAnotherDevice(std::int32_t found, std::int32_t known) {
    const auto printer = [](std::int32_t k) { return k == KindPrinter || k == KindDefaultPrinter; };
    if (known <= KindNone || known == KindGeneric || found == KindNone || found == KindGeneric) return false;
    return found != known && !(printer(found) && printer(known));
}

// The owner and R-mark bits of device value d that a device classified as found keeps
// when its kind is written: none when d was written for another device (one swapped out
// while nobody who sees the port looked), so the new one comes unassigned.
constexpr std::int32_t BitsKeptBeside(std::int32_t found, std::int32_t d) {
    return IsAnotherDevice(found, d & 0x0F) ? 0 : d & 0xF0;
}

// The kind's facts, or none outside the table.
constexpr const KindFacts* FindKind(std::int32_t code) { return IsKnownKind(code) ? &kKinds[code] : nullptr; }

// The kind's blue picture key; empty for KindNone.
constexpr std::string_view BlueKey(DeviceKind kind) { return kKinds[kind].pictureKey; }

// Whether key is the kind's picture, blue or red.
constexpr bool IsKeyOfKind(std::string_view key, DeviceKind kind) {
    const std::string_view blue = BlueKey(kind);
    return !blue.empty() && key.size() == blue.size() && (key[0] == 'B' || key[0] == 'R') &&
           key.substr(1) == blue.substr(1);
}

// Known codes stand for themselves; anything else is a generic device.
constexpr DeviceKind NormaliseKind(std::int32_t code) {
    return IsKnownKind(code) ? static_cast<DeviceKind>(code) : KindGeneric;
}

// The kind's display name, blanks included; none for KindNone and for codes outside
// the table, whose callers keep the text they have.
std::optional<std::string_view> KindDisplayNameText(std::int32_t kind);

// The kind's base ("B") picture key; empty for KindNone, none outside the table.
std::optional<std::string_view> KindPictureKeyText(std::int32_t kind);

// The kind in the tools' sentences; "device" outside the table.
std::string_view KindWord(std::int32_t kind);

// The label under a dragged device without a name of its own: "USB " and the picture
// key without its first letter, the generic kind by its display name.
std::string KindDragLabel(std::string_view pictureKey);

// Write the texts above into the caller's field, leaving it alone where there is none.
template <std::size_t N>
void KindDisplayName(std::int32_t kind, zp::FixedString<N>& text) {
    if (auto name = KindDisplayNameText(kind)) text = *name;
}

template <std::size_t N>
void KindPictureKey(std::int32_t kind, zp::FixedString<N>& key) {
    if (auto text = KindPictureKeyText(kind)) key = *text;
}
