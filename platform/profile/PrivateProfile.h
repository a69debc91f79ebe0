// Profile files read and written with the calling conventions of the profile API the
// program was written against.
#pragma once

#include <cstdint>

namespace zp {

// Copies the value of key in section (or defaultValue, or "" when that is null) into
// buffer, cut to bufferSize - 1 characters and always terminated; returns the number of
// characters copied. A null key lists the section's keys, a null section lists the
// sections, each name terminated and the list ending in a second terminator. A missing
// or unreadable file (or one larger than 1 MiB) reads as empty.
std::uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                       char* buffer, std::uint32_t bufferSize, const char* path);

// Sets key in section to value, creating the file or the section when needed; a null
// value removes the key, a null key removes the section. The file keeps its owner and
// mode: it is replaced as a whole (written beside it, then renamed over it) where that is
// safe, and written into where it is not (see profile/ProfileWrite.h). A symbolic link is
// written through only when it and the file it names are the caller's own. Returns 0 on
// failure: names or values that would break the file's lines, a file that cannot be
// written or read whole (larger than 1 MiB, not a regular file), or a lock still held by
// another writer after a few seconds.
int WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* path);

}  // namespace zp
