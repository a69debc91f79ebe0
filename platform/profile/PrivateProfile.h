// Profile files read and written with the calling conventions of the profile API the
// program was written against.
#pragma once

#include <cstdint>

namespace zp {

// Copies the value of key in section (or defaultValue, or "" when that is null) into
// buffer, cut to bufferSize - 1 characters and always terminated; returns the number of
// characters copied. A null key lists the section's keys, a null section lists the
// sections, each name terminated and the list ending in a second terminator. A missing
// or unreadable file reads as empty.
std::uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                       char* buffer, std::uint32_t bufferSize, const char* path);

// Sets key in section to value, creating the file or the section when needed; a null
// value removes the key, a null key removes the section. The file is replaced as a whole
// (written beside it, then renamed over it), so a failed write leaves it as it was.
// Returns 0 on failure, including names or values that would break the file's lines.
int WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* path);

}  // namespace zp
