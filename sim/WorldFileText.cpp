#include "sim/WorldFileText.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zp::sim {
namespace {

// The temporaries' names: the file's name, this tag, six characters from mkostemp.
constexpr char kTemporaryTag[] = ".tmp-";
constexpr std::size_t kTemporaryRandom = 6;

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

std::string SystemError(const std::string& what, const std::string& path) {
    return what + " '" + path + "': " + std::strerror(errno);
}

std::string TooLarge(const std::string& file) {
    return "world file '" + file + "' is too large to be a world (more than " +
           std::to_string(kMaxWorldFileBytes >> 20) + " MiB)";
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

// Every writer holds the exclusive lock from making its temporary to renaming it, so
// one found while we hold that lock belongs to a writer that died. Only our own are
// touched.
void RemoveDeadTemporaries(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : file.substr(0, slash));
    const std::string prefix = (slash == std::string::npos ? file : file.substr(slash + 1)) + kTemporaryTag;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + kTemporaryRandom || name.compare(0, prefix.size(), prefix) != 0) continue;
        struct stat st;
        if (::fstatat(::dirfd(dir.get()), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid())
            ::unlinkat(::dirfd(dir.get()), name.c_str(), 0);
    }
}

}  // namespace

bool ResolveWorldFile(const std::string& path, bool forWriting, std::string& file, std::string& error,
                      struct stat* seen, bool* seenValid) {
    file = path;
    if (seenValid) *seenValid = false;
    struct stat link;
    if (::lstat(path.c_str(), &link) != 0) return true;
    if (!S_ISLNK(link.st_mode)) {
        if (seen && seenValid) {
            *seen = link;
            *seenValid = true;
        }
        return true;
    }
    std::unique_ptr<char, void (*)(void*)> target(::realpath(path.c_str(), nullptr), std::free);
    if (!target) {
        // A reader then says the file is not there; a writer would make the link's target.
        if (!forWriting) return true;
        error = "world file '" + path + "' is a link that leads nowhere; it was left as it is";
        return false;
    }
    struct stat st;
    if (forWriting && (::stat(target.get(), &st) != 0 || st.st_uid != link.st_uid)) {
        error = "world file '" + path + "' is a link to '" + target.get() +
                "', a file of another owner; it was left as it is";
        return false;
    }
    file = target.get();
    return true;
}

bool ReadWorldText(const std::string& file, std::string& text, std::string& error) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        if (errno == ENOENT)
            error = "world file '" + file + "' does not exist (create it with: zellport-sim new)";
        else
            error = SystemError("cannot open world file", file);
        return false;
    }
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) {
        error = SystemError("cannot read world file", file);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "world file '" + file + "' is not a regular file; it was left as it is";
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > kMaxWorldFileBytes) {
        error = TooLarge(file);
        return false;
    }
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = SystemError("cannot read world file", file);
            return false;
        }
        if (n == 0) return true;
        text.append(buffer, static_cast<std::size_t>(n));
        // It may still be growing under a writer that holds no lock.
        if (text.size() > kMaxWorldFileBytes) {
            error = TooLarge(file);
            return false;
        }
    }
}

bool WriteWorldText(const std::string& file, const std::string& text, std::string& error) {
    // The replacement keeps the mode of the file it replaces; it never replaces
    // anything but a file.
    struct stat existing;
    mode_t mode = 0644;
    if (::stat(file.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode)) {
            error = "world file '" + file + "' is not a regular file; it was left as it is";
            return false;
        }
        mode = existing.st_mode & 0777;
    }
    RemoveDeadTemporaries(file);
    // A fresh name beside the file (the rename must not cross file systems), made
    // exclusively: world files may live in a shared folder such as /tmp.
    std::string temporary = file + kTemporaryTag + std::string(kTemporaryRandom, 'X');
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0 || ::fchmod(fd.get(), mode) != 0) {
        error = SystemError("cannot write beside world file", file);
        if (fd.get() >= 0) ::unlink(temporary.c_str());
        return false;
    }
    bool written = WriteAll(fd.get(), text) && ::fsync(fd.get()) == 0;
    int closed = ::close(fd.release());
    if (!written || closed != 0 || ::rename(temporary.c_str(), file.c_str()) != 0) {
        error = SystemError("cannot write world file", file);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace zp::sim
