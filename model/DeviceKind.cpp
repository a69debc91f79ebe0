#include "model/DeviceKind.h"

#include <array>

namespace {

struct KindTexts {
    std::string_view displayName;
    std::string_view pictureKey;
};

// Indexed by code 1..12; the display names keep their blanks.
constexpr std::array<KindTexts, 12> kKindTexts = {{
    {" USB Speaker ", "BAudio"},
    {" USB Mouse ", "BMouse"},
    {" USB Keyboard ", "BKeyboard"},
    {" USB Gaming Device ", "BJoystick"},
    {" USB Hub ", "BHub"},
    {" USB Mass Storage Device ", "BStorage"},
    {" USB Scanner ", "BScanner"},
    {" USB Camera ", "BCamera"},
    {"USB Printer", "BPrinter"},
    {" USB Ethernet ", "BEthernet"},
    {"USB Generic Device", "BGeneric"},
    {"USB Printer", "BPrinter"},
}};

bool InTable(std::int32_t kind) { return kind >= 1 && kind <= 12; }

}  // namespace

DeviceKind NormaliseKind(std::int32_t code) {
    if ((code >= KindNone && code <= KindEthernet) || code == KindDefaultPrinter) {
        return static_cast<DeviceKind>(code);
    }
    return KindGeneric;
}

std::optional<std::string_view> KindDisplayNameText(std::int32_t kind) {
    if (!InTable(kind)) return std::nullopt;
    return kKindTexts[kind - 1].displayName;
}

std::optional<std::string_view> KindPictureKeyText(std::int32_t kind) {
    if (kind == KindNone) return std::string_view("");
    if (!InTable(kind)) return std::nullopt;
    return kKindTexts[kind - 1].pictureKey;
}
