// Conversions between the UTF-16 of USB string descriptors and the UTF-8 the system
// uses for text, and bounded copies that never split a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zp::usb {

// Invalid sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
// An unpaired surrogate becomes '?', the way a code-page conversion marks what it cannot map.
std::string Utf16ToUtf8(std::u16string_view text);
// Every byte that does not belong to a valid sequence becomes '?'.
std::string SanitizeUtf8(std::string_view text);
// Length of the longest prefix of valid UTF-8 text that fits in maxBytes without
// splitting a character.
std::size_t Utf8PrefixLength(std::string_view text, std::size_t maxBytes);

}  // namespace zp::usb
