// The bytes of a world file: where they live (through a link), reading them without
// ever blocking or reading more than a world may hold, and replacing them whole.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>

namespace zp::sim {

// A world file never grows past this: a larger one is refused on read, so no edit may
// write one.
constexpr std::size_t kMaxWorldFileBytes = std::size_t{16} << 20;

// The file a world path stands for: the path itself, or where its link leads. A link
// is followed for a write only to a file of the link's own owner, so the link and what
// it names never tell two stories and nobody's link makes us write their choice of file.
// When the path is no link, seen (if given) gets what lstat found there, or is left
// false when nothing is there: a caller then needs no second look at the same file.
bool ResolveWorldFile(const std::string& path, bool forWriting, std::string& file, std::string& error,
                      struct stat* seen = nullptr, bool* seenValid = nullptr);

// Reads a regular file of at most kMaxWorldFileBytes; a FIFO, a device or a folder is
// refused without waiting on it.
bool ReadWorldText(const std::string& file, std::string& text, std::string& error);

// Replaces file by a fresh one with text, keeping its mode, and removes what a writer
// killed mid-write left beside it. Call under the exclusive lock.
bool WriteWorldText(const std::string& file, const std::string& text, std::string& error);

}  // namespace zp::sim
