/*
 * Walks from a profile path to the file a write would change, taking one lstat per step and
 * checking a link's owner before reading it. The walk ends at a regular file, at a missing name
 * that may still be created, or in a refusal. The status handed back belongs to the final path,
 * not to the links before it.
 */
#include "platform/profile/ProfileTarget.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace zp::profile {

namespace {

constexpr int kMaxLinksFollowed = 40;  // as the kernel's own limit

std::optional<std::string> LinkText(const std::string& link, std::size_t size) {
    std::vector<char> buffer(std::max<std::size_t>(size, 4096) + 2);
    ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
    // A completely filled buffer may hold cut-off text, so it is refused; refusing empty text lets
    // the caller use front().
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return std::nullopt;
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

}  // namespace

bool MayUseFileOf(uid_t owner) { return owner == ::geteuid() || ::geteuid() == 0; }

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::optional<WriteTarget> ResolveWriteTarget(const std::string& path) {
    WriteTarget target;
    target.path = path;
    bool throughLink = false;
    for (int hop = 0; hop <= kMaxLinksFollowed; ++hop) {
        if (::lstat(target.path.c_str(), &target.status) != 0) {
            if (errno != ENOENT) return std::nullopt;
            target.exists = false;
            target.status = {};
            return target;
        }
        if (S_ISREG(target.status.st_mode)) {
            // Stricter than the next check: root may write a user's file named directly, but not
            // one reached through a link.
            if (throughLink && target.status.st_uid != ::geteuid()) return std::nullopt;
            if (!MayUseFileOf(target.status.st_uid)) return std::nullopt;
            target.exists = true;
            return target;
        }
        if (!S_ISLNK(target.status.st_mode) || target.status.st_uid != ::geteuid()) return std::nullopt;
        std::optional<std::string> next = LinkText(target.path, static_cast<std::size_t>(target.status.st_size));
        if (!next) return std::nullopt;
        // Relative text counts from the link's own folder: /a/b.ini holding ../c.ini becomes
        // /a/../c.ini.
        target.path = next->front() == '/' ? *next : FolderOf(target.path) + "/" + *next;
        throughLink = true;
    }
    return std::nullopt;
}

}  // namespace zp::profile
