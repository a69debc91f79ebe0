// Folders that only this user can change: where the locks and the single-instance socket
// live, so that another local user can neither plant them nor hold them.
#pragma once

#include <cstddef>
#include <string>

namespace zp {

// A real folder (not a symbolic link) owned by this user that nobody else may write to.
bool IsOwnUnsharedFolder(const std::string& path);

// Makes path (mode 0700) when it is missing; true when it then is a real folder owned by
// this user with mode 0700 exactly. Checked on every call, never remembered.
bool EnsurePrivateFolder(const std::string& path);

// The first of these where an entry of nameLength characters still fits a local socket's
// address: $XDG_RUNTIME_DIR when it is this user's own and unshared; "zellport-<uid>" in
// the temporary folder ($TMPDIR, else /tmp); "zellport-runtime" in the cache folder
// ($XDG_CACHE_HOME, else ~/.cache). The last two are made private when missing and skipped
// when someone else made them. Empty when none will do.
std::string PrivateRuntimeFolder(std::size_t nameLength);

}  // namespace zp
