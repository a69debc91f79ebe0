#include "model/PictureList.h"

#include <array>

namespace {

constexpr std::int32_t kFirstPictureResource = 130;

// Resource order: the key at position n is bitmap 130 + n.
constexpr std::array<std::string_view, 32> kPictureKeys = {
    "DCPU1",     "DCPU2",     "DCPU3",    "DCPU4",    "DCPUPORT", "BCamera",   "RCamera",   "BEthernet",
    "REthernet", "ECPU1",     "ECPU2",    "ECPU3",    "ECPU4",    "DPORT",     "BMouse",    "RMouse",
    "BGeneric",  "RGeneric",  "BJoystick", "RJoystick", "BHub",   "RHub",      "BPrinter",  "RPrinter",
    "BKeyboard", "RKeyboard", "BStorage", "RStorage", "BScanner", "RScanner",  "BAudio",    "RAudio",
};

}  // namespace

void BuildPictureList(PictureList& list) {
    list.entries.clear();
    list.entries.reserve(kPictureKeys.size());
    for (std::size_t i = 0; i < kPictureKeys.size(); ++i) {
        list.entries.push_back({kPictureKeys[i], kFirstPictureResource + static_cast<std::int32_t>(i)});
    }
}

std::int32_t FindPicture(const PictureList& list, std::string_view key) {
    for (const PictureEntry& entry : list.entries) {
        if (entry.key == key) return entry.resourceId;
    }
    return 0;
}
