// The installed description of a device, kept in the library's one text buffer.
#pragma once

#include <string_view>

namespace zp::usbtopo {

inline constexpr std::size_t kDescriptionBufferSize = 512;

// Looks the driver key name up and leaves the text in the shared buffer; returns the
// buffer, or null (the buffer then holds an empty text).
const char* LookUpDescription(std::string_view driverKey);

// Copies text into a caller's buffer of size bytes: valid UTF-8, cut at a character
// boundary, always terminated.
void CopyText(std::string_view text, char* buffer, std::size_t size);

}  // namespace zp::usbtopo
