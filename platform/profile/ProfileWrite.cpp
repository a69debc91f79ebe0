#include "platform/profile/ProfileWrite.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <vector>

#include "platform/profile/ProfileText.h"

namespace zp::profile {

namespace {

bool WriteWholeAt(int fd, std::string_view data, off_t offset) {
    while (!data.empty()) {
        ssize_t n = ::pwrite(fd, data.data(), data.size(), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
    return true;
}

bool MayUseGroup(gid_t gid) {
    if (gid == ::getegid() || ::geteuid() == 0) return true;
    int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    count = ::getgroups(count, groups.data());
    for (int i = 0; i < count; ++i) {
        if (groups[static_cast<std::size_t>(i)] == gid) return true;
    }
    return false;
}

// A new file beside path that nobody else can have opened: O_EXCL never follows a link.
int CreateBeside(const std::string& path, mode_t mode, std::string& temp) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = path + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(counter++);
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

void SyncFolderOf(const std::string& path) {
    int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool WriteAndClose(int fd, std::string_view text) {
    bool ok = WriteWholeAt(fd, text, 0) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// Never replaces what may have appeared at path meanwhile.
WriteResult CreateNew(const std::string& path, const std::string& text) {
    std::string temp;
    int fd = CreateBeside(path, 0666, temp);
    if (fd < 0) return WriteResult::Failed;
    if (!WriteAndClose(fd, text)) {
        ::unlink(temp.c_str());
        return WriteResult::Failed;
    }
    int moved = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
    if (moved != 0 && errno == EINVAL) {
        // A file system without that rename: a hard link refuses an existing name as well.
        moved = ::link(temp.c_str(), path.c_str());
        int error = errno;
        ::unlink(temp.c_str());
        errno = error;
    }
    if (moved != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        return error == EEXIST ? WriteResult::Moved : WriteResult::Failed;
    }
    SyncFolderOf(path);
    return WriteResult::Written;
}

WriteResult ReplaceByRename(const WriteTarget& target, const std::string& text) {
    std::string temp;
    int fd = CreateBeside(target.path, 0600, temp);
    if (fd < 0) return WriteResult::Failed;
    const struct stat& st = target.status;
    bool ok = ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) == 0 && ::fchmod(fd, st.st_mode & 07777) == 0;
    if (ok) {
        ok = WriteAndClose(fd, text);
    } else {
        ::close(fd);
    }
    if (ok) ok = ::rename(temp.c_str(), target.path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return WriteResult::Failed;
    }
    SyncFolderOf(target.path);
    return WriteResult::Written;
}

// A process that dies during the single pwrite of a small file leaves the old text or the
// new; one that dies between the pwrite and the cut leaves the new text followed by blank
// lines, which reads the same. A write that fails part way puts the old text back, which
// never needs more room than the file already had. (A power loss can still tear an
// in-place write, as with any program that writes into a file.)
WriteResult WriteInPlace(int fd, const std::string& oldText, const std::string& newText) {
    const std::string image = InPlaceImage(newText, oldText.size());
    if (!WriteWholeAt(fd, image, 0)) {
        WriteWholeAt(fd, oldText, 0);
        ::ftruncate(fd, static_cast<off_t>(oldText.size()));
        return WriteResult::Failed;
    }
    if (image.size() != newText.size() && ::ftruncate(fd, static_cast<off_t>(newText.size())) != 0)
        return WriteResult::Failed;
    return ::fsync(fd) == 0 ? WriteResult::Written : WriteResult::Failed;
}

}  // namespace

std::string InPlaceImage(std::string_view newText, std::size_t oldSize) {
    std::string image(newText);
    if (oldSize > image.size()) image.append(oldSize - image.size(), '\n');
    return image;
}

bool CanReplaceByRename(const WriteTarget& target) {
    const struct stat& st = target.status;
    if (!target.exists || st.st_uid != ::geteuid()) return false;  // a new file would be ours
    if (st.st_nlink != 1 || (st.st_mode & 07000) != 0 || !MayUseGroup(st.st_gid)) return false;
    if (::faccessat(AT_FDCWD, FolderOf(target.path).c_str(), W_OK | X_OK, AT_EACCESS) != 0) return false;
    // An access list would not come along with a new file.
    return ::lgetxattr(target.path.c_str(), "system.posix_acl_access", nullptr, 0) < 0;
}

WriteResult WriteProfileTarget(const WriteTarget& target,
                               const std::function<std::optional<std::string>(const std::string&)>& edit) {
    if (!target.exists) {
        std::optional<std::string> text = edit(std::string());
        return text ? CreateNew(target.path, *text) : WriteResult::Failed;
    }
    // A file nobody may write stays as it is, also for root.
    if ((target.status.st_mode & 0222) == 0) return WriteResult::Failed;
    const bool rename = CanReplaceByRename(target);
    if (rename && ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) return WriteResult::Failed;
    int fd = ::open(target.path.c_str(), (rename ? O_RDONLY : O_RDWR) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return (errno == ENOENT || errno == ELOOP) ? WriteResult::Moved : WriteResult::Failed;
    struct stat opened{};
    WriteResult result = WriteResult::Failed;
    if (::fstat(fd, &opened) != 0) {
        result = WriteResult::Failed;
    } else if (opened.st_dev != target.status.st_dev || opened.st_ino != target.status.st_ino) {
        result = WriteResult::Moved;
    } else if (std::optional<std::string> old = ReadProfileText(fd)) {
        if (std::optional<std::string> text = edit(*old)) {
            result = rename ? ReplaceByRename(target, *text) : WriteInPlace(fd, *old, *text);
        }
    }
    ::close(fd);
    return result;
}

}  // namespace zp::profile
