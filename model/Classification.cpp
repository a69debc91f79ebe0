/*
 * Chooses a device kind and writes the matching base picture key along with it. ClassifyDevice
 * switches on the interface class; HID and imaging devices are refined by protocol or subtype in
 * the two helpers, while classes 0 and 255 fall back to the name search. The subclass byte is
 * never consulted.
 */
#include "model/Classification.h"

#include <string>

namespace {

std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        // Bytes outside a-z pass unchanged, so UTF-8 sequences in a device name survive whatever
        // the locale.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

DeviceKind WithKindKey(DeviceKind kind, zp::FixedString<21>& pictureKey) {
    KindPictureKey(kind, pictureKey);
    return kind;
}

DeviceKind ClassifyHid(std::uint8_t protocol, std::int32_t subtype) {
    // The keyboard test comes first: protocol 2 with subtype 6 yields KindKeyboard, not KindMouse.
    if (protocol == 1 || subtype == 6) return KindKeyboard;
    if (protocol == 2 || subtype == 2) return KindMouse;
    if (subtype == 4) return KindJoystick;
    return KindGeneric;
}

DeviceKind ClassifyImaging(std::int32_t subtype) {
    if (subtype == 1) return KindScanner;
    if (subtype == 2) return KindCamera;
    return KindGeneric;
}

}  // namespace

DeviceKind ClassifyByName(std::string_view name, zp::FixedString<21>& pictureKey) {
    const std::string upperName = UpperAscii(name);
    for (const KindFacts& kind : kKinds) {
        // An empty keyword is found in every string, so without this skip KindNone, first in the
        // table, would match every name.
        if (kind.nameKeyword.empty()) continue;
        if (upperName.find(UpperAscii(kind.nameKeyword)) == std::string::npos) continue;
        pictureKey = kind.pictureKey;
        return kind.code;
    }
    return WithKindKey(KindGeneric, pictureKey);
}

DeviceKind ClassifyDevice(std::span<const std::uint8_t, 3> classBytes, std::int32_t subtype,
                          std::string_view name, zp::FixedString<21>& pictureKey) {
    const std::uint8_t deviceClass = classBytes[0];
    const std::uint8_t protocol = classBytes[2];
    switch (deviceClass) {
        case 1: return WithKindKey(KindAudio, pictureKey);
        case 2: return WithKindKey(protocol == 7 ? KindEthernet : KindGeneric, pictureKey);
        case 3: return WithKindKey(ClassifyHid(protocol, subtype), pictureKey);
        case 6: return WithKindKey(ClassifyImaging(subtype), pictureKey);
        case 7: return WithKindKey(KindPrinter, pictureKey);
        case 8: return WithKindKey(KindStorage, pictureKey);
        case 9: return WithKindKey(KindHub, pictureKey);
        case 0:
        case 255:
            // These classes do not tell the kind, so a non-empty name decides.
            if (!name.empty()) return ClassifyByName(name, pictureKey);
            return WithKindKey(KindGeneric, pictureKey);
        default: return WithKindKey(KindGeneric, pictureKey);
    }
}
