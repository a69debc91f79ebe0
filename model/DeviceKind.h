// The device kinds: the code the program writes into the low four bits of a port's
// device value, so every computer on the switch shows the same kind.
#pragma once

#include <cstdint>
#include <optional>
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

// Codes 0 to 10 and 12 stand for themselves; anything else is a generic device.
DeviceKind NormaliseKind(std::int32_t code);

// The kind's display name, blanks included; none for KindNone and for codes outside
// the table, whose callers keep the text they have.
std::optional<std::string_view> KindDisplayNameText(std::int32_t kind);

// The kind's base ("B") picture key; empty for KindNone, none outside the table.
std::optional<std::string_view> KindPictureKeyText(std::int32_t kind);

// Write the texts above into the caller's field, leaving it alone where there is none.
template <std::size_t N>
void KindDisplayName(std::int32_t kind, zp::FixedString<N>& text) {
    if (auto name = KindDisplayNameText(kind)) text = *name;
}

template <std::size_t N>
void KindPictureKey(std::int32_t kind, zp::FixedString<N>& key) {
    if (auto text = KindPictureKeyText(kind)) key = *text;
}
