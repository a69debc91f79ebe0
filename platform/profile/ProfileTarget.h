// Which file a write to a profile path may change. Symbolic links are followed only when
// they are this user's own and end at this user's own file (or at no file yet), so a link
// planted by someone else, or one to another owner's file, is never written through.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

namespace zp::profile {

struct WriteTarget {
    std::string path;  // the file itself, after the links that may be followed
    bool exists = false;
    struct stat status{};  // lstat of path, when it exists
};

// nullopt when nothing at path may be written: a link that is not ours, a link to a file
// that is not ours, something other than a regular file, a loop of links.
std::optional<WriteTarget> ResolveWriteTarget(const std::string& path);

// A names file of another user is none of ours: it is neither read nor written, so one
// planted where ours is looked for cannot name our computers or take our names. Root
// (a start with sudo) keeps reading and writing the user's file, which keeps its owner.
bool MayUseFileOf(uid_t owner);

// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& path);

}  // namespace zp::profile
