#include "sim/StateFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <nlohmann/json.hpp>

#include "sim/WorldJson.h"

namespace zp::sim {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// The lock lives in a file of its own beside the state file: the state file itself is
// replaced by rename, and a lock on the replaced inode would guard nothing.
// A reader does not create the lock file: with none there, no writer is at work, and
// the rename keeps what it reads whole anyway (a read leaves nothing behind, even for a
// world file that does not exist).
class FileLock {
public:
    FileLock(const std::string& statePath, int operation)
        : fd_(::open((statePath + ".lock").c_str(),
                     operation == LOCK_SH ? O_RDONLY | O_CLOEXEC | O_NOFOLLOW
                                          : O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                     0644)) {
        if (fd_.get() < 0) return;
        int rc;
        do rc = ::flock(fd_.get(), operation);
        while (rc != 0 && errno == EINTR);
        locked_ = rc == 0;
    }
    ~FileLock() {
        if (locked_) ::flock(fd_.get(), LOCK_UN);
    }
    bool locked() const { return locked_; }

private:
    FileDescriptor fd_;
    bool locked_ = false;
};

std::string SystemError(const std::string& what, const std::string& path) {
    return what + " '" + path + "': " + std::strerror(errno);
}

bool ReadWhole(const std::string& path, std::string& text, std::string& error) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT)
            error = "world file '" + path + "' does not exist (create it with: zellport-sim new)";
        else
            error = SystemError("cannot open world file", path);
        return false;
    }
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = SystemError("cannot read world file", path);
            return false;
        }
        if (n == 0) return true;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > (16u << 20)) {
            error = "world file '" + path + "' is too large to be a world";
            return false;
        }
    }
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

StateFile::StateFile(std::string path) : path_(std::move(path)) {}

bool StateFile::ReadLocked(World& out, std::string& error) const {
    std::string text;
    if (!ReadWhole(path_, text, error)) return false;
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    std::string reason;
    if (document.is_discarded())
        reason = "it is not JSON";
    else if (WorldFromJson(document, out, reason))
        return true;
    error = "world file '" + path_ + "' is not a valid world (" + reason + "); it was left as it is";
    return false;
}

bool StateFile::WriteLocked(const World& world, std::string& error) const {
    std::string text;
    try {
        text = WorldToJson(world).dump(2) + "\n";
    } catch (const nlohmann::json::exception&) {
        // Only text that is not UTF-8 (a document name from the command line) gets here.
        error = "cannot store text that is not UTF-8 in world file '" + path_ + "'; it was left as it is";
        return false;
    }
    // The replacement keeps the mode of the file it replaces.
    struct stat existing;
    mode_t mode = ::stat(path_.c_str(), &existing) == 0 ? (existing.st_mode & 0777) : 0644;
    // A fresh name beside the file (the rename must not cross file systems), made
    // exclusively: world files may live in a shared folder such as /tmp.
    std::string temporary = path_ + ".XXXXXX";
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0 || ::fchmod(fd.get(), mode) != 0) {
        error = SystemError("cannot write beside world file", path_);
        if (fd.get() >= 0) ::unlink(temporary.c_str());
        return false;
    }
    bool written = WriteAll(fd.get(), text) && ::fsync(fd.get()) == 0;
    int closed = ::close(fd.release());
    if (!written || closed != 0 || ::rename(temporary.c_str(), path_.c_str()) != 0) {
        error = SystemError("cannot write world file", path_);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool StateFile::Load(World& out, std::string& error) const {
    // Readers see either the old or the new file thanks to the rename; the shared lock
    // only keeps them from reading between a writer's read and write.
    FileLock lock(path_, LOCK_SH);
    return ReadLocked(out, error);
}

bool StateFile::Create(const World& world, bool overwrite, std::string& error) const {
    FileLock lock(path_, LOCK_EX);
    if (!lock.locked()) {
        error = SystemError("cannot lock world file", path_);
        return false;
    }
    struct stat st;
    if (!overwrite && ::lstat(path_.c_str(), &st) == 0) {
        error = "world file '" + path_ + "' already exists (use --force to replace it)";
        return false;
    }
    return WriteLocked(world, error);
}

bool StateFile::Update(const Change& change, std::string& error) const {
    FileLock lock(path_, LOCK_EX);
    if (!lock.locked()) {
        error = SystemError("cannot lock world file", path_);
        return false;
    }
    World world;
    if (!ReadLocked(world, error)) return false;
    if (!change(world, error)) return false;
    ++world.changeCounter;
    return WriteLocked(world, error);
}

}  // namespace zp::sim
