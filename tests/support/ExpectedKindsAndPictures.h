// What the program must hold for each device kind and each picture, written once for
// every test that checks kinds, keys, picture ids, sizes or depths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zp::expected {

struct Kind {
    std::int32_t code;
    std::string_view displayName;  // empty: the kind leaves a name alone
    std::string_view pictureKey;
    std::string_view nameKeyword;  // empty: a name never gives this kind
};

inline constexpr Kind kKinds[] = {
    {0, "", "", ""},
    {1, " USB Speaker ", "BAudio", "Audio"},
    {2, " USB Mouse ", "BMouse", "Mouse"},
    {3, " USB Keyboard ", "BKeyboard", "Keyboard"},
    {4, " USB Gaming Device ", "BJoystick", "Joystick"},
    {5, " USB Hub ", "BHub", "Hub"},
    {6, " USB Mass Storage Device ", "BStorage", "Storage"},
    {7, " USB Scanner ", "BScanner", "Scan"},
    {8, " USB Camera ", "BCamera", "Camera"},
    {9, "USB Printer", "BPrinter", "Printer"},
    {10, " USB Ethernet ", "BEthernet", "Ethernet"},
    {11, "USB Generic Device", "BGeneric", ""},
    {12, "USB Printer", "BPrinter", ""},
};

// The first code that is no kind.
inline constexpr std::int32_t kFirstUnknownKind = static_cast<std::int32_t>(std::size(kKinds));

enum class Look { Monitor, Disc, Backdrop };

struct Picture {
    std::int32_t id;
    std::string_view key;  // empty: drawn by id, not in the picture list
    std::int32_t width;
    std::int32_t height;
    std::int32_t bitsPerPixel;
    Look look;
};

// Picture-list order; the pictures drawn by id last.
inline constexpr Picture kPictures[] = {
    {130, "DCPU1", 72, 72, 24, Look::Monitor},    {131, "DCPU2", 72, 72, 24, Look::Monitor},
    {132, "DCPU3", 72, 72, 24, Look::Monitor},    {133, "DCPU4", 72, 72, 24, Look::Monitor},
    {134, "DCPUPORT", 56, 55, 24, Look::Disc},    {135, "BCamera", 53, 53, 24, Look::Disc},
    {136, "RCamera", 53, 52, 24, Look::Disc},     {137, "BEthernet", 56, 55, 24, Look::Disc},
    {138, "REthernet", 53, 53, 24, Look::Disc},   {139, "ECPU1", 72, 72, 24, Look::Monitor},
    {140, "ECPU2", 72, 72, 24, Look::Monitor},    {141, "ECPU3", 72, 72, 24, Look::Monitor},
    {142, "ECPU4", 72, 72, 24, Look::Monitor},    {143, "DPORT", 56, 54, 24, Look::Disc},
    {144, "BMouse", 56, 54, 24, Look::Disc},      {145, "RMouse", 53, 52, 24, Look::Disc},
    {146, "BGeneric", 56, 55, 24, Look::Disc},    {147, "RGeneric", 53, 52, 24, Look::Disc},
    {148, "BJoystick", 56, 55, 24, Look::Disc},   {149, "RJoystick", 53, 52, 24, Look::Disc},
    {150, "BHub", 51, 52, 24, Look::Disc},        {151, "RHub", 53, 52, 24, Look::Disc},
    {152, "BPrinter", 54, 54, 24, Look::Disc},    {153, "RPrinter", 53, 53, 24, Look::Disc},
    {154, "BKeyboard", 54, 53, 24, Look::Disc},   {155, "RKeyboard", 53, 54, 24, Look::Disc},
    {156, "BStorage", 55, 56, 24, Look::Disc},    {157, "RStorage", 53, 52, 24, Look::Disc},
    {158, "BScanner", 52, 52, 24, Look::Disc},    {159, "RScanner", 53, 53, 24, Look::Disc},
    {160, "BAudio", 54, 53, 24, Look::Disc},      {161, "RAudio", 53, 54, 24, Look::Disc},
    {179, "", 32, 32, 8, Look::Disc},             {180, "", 51, 52, 24, Look::Disc},
    {189, "", 54, 54, 24, Look::Disc},            {191, "", 71, 72, 4, Look::Backdrop},
};

constexpr std::size_t KeyedPictureCount() {
    std::size_t n = 0;
    for (const Picture& p : kPictures) n += !p.key.empty();
    return n;
}

constexpr bool IsPictureId(std::int32_t id) {
    for (const Picture& p : kPictures)
        if (p.id == id) return true;
    return false;
}

}  // namespace zp::expected
