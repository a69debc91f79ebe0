#include "model/ComputerName.h"

#include <string>

zp::FixedString<12> DefaultComputerName(std::int32_t number) {
    return zp::FixedString<12>(std::string_view("PC " + std::to_string(number)));
}

std::string_view ShortenComputerName(std::string_view name) {
    if (name.size() <= kMaxComputerNameLength) return name;
    std::size_t cut = kMaxComputerNameLength;
    // Back off over continuation bytes so a multi-byte character is kept whole or not at all.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return name.substr(0, cut);
}
