// USB string descriptors from the presets' texts.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zp::sim {

// bLength, type 3, then the text in UTF-16LE (cut to the 255-byte limit).
std::vector<std::uint8_t> StringDescriptor(std::string_view utf8);
std::vector<std::uint8_t> LanguageListDescriptor(const std::vector<std::uint16_t>& languages);

}  // namespace zp::sim
