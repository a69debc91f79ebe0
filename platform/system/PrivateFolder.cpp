/*
 * Picks a folder for locks and sockets by trying candidates in order until one is short enough and
 * passes the ownership checks. The runtime folder is only inspected, while the fallbacks are
 * created when needed and held to an exact mode. Length is tested first, so a fallback folder that
 * could not hold the socket is not created.
 */
#include "platform/system/PrivateFolder.h"

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

namespace zp {

namespace {

// An absolute folder named by the environment; relative names are ignored, as the
// base-directory convention asks.
std::optional<std::string> AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return std::string(value);
}

std::string HomeFolder() {
    if (auto home = AbsoluteFromEnvironment("HOME")) return *home;
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/')
        return entry->pw_dir;
    return std::string();
}

// With folder "/run/user/1000" (14) and a name of 38 characters the sum is 14 + 1 + 38 + 1 = 54,
// compared with the size of sun_path.
bool FitsSocketAddress(const std::string& folder, std::size_t nameLength) {
    // folder, '/', the name and the terminator.
    return folder.size() + 1 + nameLength + 1 <= sizeof(sockaddr_un::sun_path);
}

}  // namespace

bool IsOwnUnsharedFolder(const std::string& path) {
    struct stat st{};
    // lstat does not follow a link, so a link to a good folder is refused. Others may still read:
    // mode 0755 passes, 0775 does not.
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool EnsurePrivateFolder(const std::string& path) {
    if (path.empty() || path.front() != '/') return false;
    if (::mkdir(path.c_str(), 0700) == 0) {
        // The umask may have taken more than it should; the folder is ours to set.
        ::chmod(path.c_str(), 0700);
    } else if (errno != EEXIST) {
        // An existing entry of whatever kind goes on to the check below; other errors, such as a
        // missing parent, end here.
        return false;
    }
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0) return false;
    // The mask 07777 takes in the setuid, setgid and sticky bits, so 01700 is refused as well as
    // 0755.
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700;
}

std::string PrivateRuntimeFolder(std::size_t nameLength) {
    if (auto runtime = AbsoluteFromEnvironment("XDG_RUNTIME_DIR");
        runtime && FitsSocketAddress(*runtime, nameLength) && IsOwnUnsharedFolder(*runtime))
        return *runtime;

    const std::string temp = AbsoluteFromEnvironment("TMPDIR").value_or("/tmp");
    // The temporary folder may be shared between users, so the uid keeps their names apart.
    const std::string inTemp = temp + "/zellport-" + std::to_string(::geteuid());
    if (FitsSocketAddress(inTemp, nameLength) && EnsurePrivateFolder(inTemp)) return inTemp;

    std::string cache;
    if (auto xdgCache = AbsoluteFromEnvironment("XDG_CACHE_HOME")) {
        cache = *xdgCache;
    } else if (std::string home = HomeFolder(); !home.empty()) {
        cache = home + "/.cache";
        ::mkdir(cache.c_str(), 0700);  // the usual place, made as the convention makes it
    }
    if (!cache.empty()) {
        const std::string inCache = cache + "/zellport-runtime";
        if (FitsSocketAddress(inCache, nameLength) && EnsurePrivateFolder(inCache)) return inCache;
    }
    return std::string();
}

}  // namespace zp
