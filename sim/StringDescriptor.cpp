/*
 * Builds USB string descriptors: text becomes 16-bit units, which are packed low byte first behind
 * a two-byte header. Language ids are 16-bit units already and skip the first step.
 */
#include "sim/StringDescriptor.h"

namespace zp::sim {
namespace {

// Decodes UTF-8 into code units of the Basic Multilingual Plane; anything else
// becomes '?'.
std::vector<std::uint16_t> Utf16(std::string_view s) {
    std::vector<std::uint16_t> out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // A byte that fits no branch below gives one '?' and moves on by one, so a four-byte
        // character becomes four of them.
        std::uint32_t cp = '?';
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
            // For example 0xC3 0xA9 gives 3 << 6 | 0x29 = 0xE9.
            cp = (c & 0x1Fu) << 6 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
            len = 2;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < s.size()) {
            cp = (c & 0x0Fu) << 12 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6 |
                 (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
            len = 3;
        }
        out.push_back(static_cast<std::uint16_t>(cp));
        i += len;
    }
    return out;
}

std::vector<std::uint8_t> Descriptor(const std::vector<std::uint16_t>& units) {
    std::vector<std::uint8_t> d{0, 3};
    for (std::uint16_t u : units) {
        // Stops at 2 + 126 * 2 = 254 bytes, so the length fits its byte and no unit is split.
        if (d.size() + 2 > 254) break;
        d.push_back(static_cast<std::uint8_t>(u & 0xFF));
        d.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    d[0] = static_cast<std::uint8_t>(d.size());
    return d;
}

}  // namespace

std::vector<std::uint8_t> StringDescriptor(std::string_view utf8) { return Descriptor(Utf16(utf8)); }

std::vector<std::uint8_t> LanguageListDescriptor(const std::vector<std::uint16_t>& languages) {
    return Descriptor(languages);
}

}  // namespace zp::sim
