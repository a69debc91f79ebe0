/*
 * Bounds-checked lookups in kKinds, each with its own answer for codes outside the table, plus the
 * drag label built from a picture key.
 */
#include "model/DeviceKind.h"

std::optional<std::string_view> KindDisplayNameText(std::int32_t kind) {
    if (kind == KindNone || !IsKnownKind(kind)) return std::nullopt;
    return kKinds[kind].displayName;
}

std::optional<std::string_view> KindPictureKeyText(std::int32_t kind) {
    if (!IsKnownKind(kind)) return std::nullopt;
    return kKinds[kind].pictureKey;
}

std::string_view KindWord(std::int32_t kind) {
    if (!IsKnownKind(kind)) return "device";
    return kKinds[kind].word;
}

std::string KindDragLabel(std::string_view pictureKey) {
    // substr(1) throws on an empty view, hence the test. "RMouse" gives "USB Mouse".
    const std::string_view rest = pictureKey.empty() ? pictureKey : pictureKey.substr(1);
    const KindFacts& generic = kKinds[KindGeneric];
    if (rest == generic.pictureKey.substr(1)) return std::string(generic.displayName);
    return "USB " + std::string(rest);
}
