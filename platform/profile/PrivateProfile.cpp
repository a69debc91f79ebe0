#include "platform/profile/PrivateProfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile/ProfileDocument.h"

namespace zp {

namespace {

// nullopt when the file exists but cannot be read as a regular file; empty text when
// it does not exist.
std::optional<std::string> ReadFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? std::optional<std::string>(std::string()) : std::nullopt;
    struct stat st{};
    std::optional<std::string> text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        text.emplace();
        char chunk[8192];
        while (true) {
            ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                text.reset();
                break;
            }
            if (n == 0) break;
            text->append(chunk, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return text;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Through a symbolic link the file it names is edited, not the link.
std::string ResolveTarget(const std::string& path) {
    std::string target = path;
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    return target;
}

// Several instances may write the same file at once: the read, the edit and the rename
// of one must not interleave with another's, or the later rename drops the earlier
// edit. The lock is on the folder, since the file itself is replaced by every write.
class FolderLock {
public:
    explicit FolderLock(const std::string& file) {
        std::size_t slash = file.rfind('/');
        std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : file.substr(0, slash));
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0) {
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

// Writes text beside target and renames it over target.
bool ReplaceFile(const std::string& target, std::string_view text) {
    struct stat st{};
    bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return false;
    // Replacing needs only the folder's write right; a file made read-only stays as it is
    // and the write fails, as writing into it would.
    if (exists && ((st.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0))
        return false;

    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    bool ok = WriteAll(fd, text);
    if (ok && exists) ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    if (ok) ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

bool BreaksLine(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool ValidSection(std::string_view s) { return !BreaksLine(s) && s.find(']') == std::string_view::npos; }

bool ValidKey(std::string_view s) {
    std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return false;
    char c = s[first];
    return !BreaksLine(s) && s.find('=') == std::string_view::npos && c != '[' && c != ';' && c != '#';
}

std::uint32_t CopyOut(std::string_view text, char* buffer, std::uint32_t bufferSize) {
    std::size_t n = std::min<std::size_t>(text.size(), bufferSize - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<std::uint32_t>(n);
}

// Names each followed by a terminator, then a final one; a list cut short keeps both
// terminators inside the buffer and returns bufferSize - 2.
std::uint32_t CopyList(const std::vector<std::string>& names, char* buffer, std::uint32_t bufferSize) {
    if (bufferSize < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::size_t at = 0;
    for (const auto& name : names) {
        // Room for the name, its terminator and the list's final terminator.
        if (at + name.size() + 2 > bufferSize) {
            if (at + 2 < bufferSize) std::memcpy(buffer + at, name.data(), bufferSize - 2 - at);
            buffer[bufferSize - 2] = '\0';
            buffer[bufferSize - 1] = '\0';
            return bufferSize - 2;
        }
        std::memcpy(buffer + at, name.data(), name.size());
        at += name.size();
        buffer[at++] = '\0';
    }
    buffer[at] = '\0';
    return static_cast<std::uint32_t>(at);
}

}  // namespace

std::uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                       char* buffer, std::uint32_t bufferSize, const char* path) {
    if (buffer == nullptr || bufferSize == 0) return 0;
    std::string_view fallback = defaultValue ? defaultValue : "";
    std::optional<std::string> text = path && *path ? ReadFile(path) : std::nullopt;
    profile::ProfileDocument doc(text.value_or(std::string()));
    if (section == nullptr) return CopyList(doc.SectionNames(), buffer, bufferSize);
    if (key == nullptr) return CopyList(doc.KeyNames(section), buffer, bufferSize);
    std::optional<std::string> value = doc.Get(section, key);
    return CopyOut(value ? std::string_view(*value) : fallback, buffer, bufferSize);
}

int WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* path) {
    if (section == nullptr || path == nullptr || *path == '\0' || !ValidSection(section)) return 0;
    if (key != nullptr && !ValidKey(key)) return 0;
    if (value != nullptr && BreaksLine(value)) return 0;
    const std::string target = ResolveTarget(path);
    FolderLock lock(target);
    std::optional<std::string> text = ReadFile(target);
    if (!text) return 0;
    profile::ProfileDocument doc(*text);
    if (key == nullptr) {
        doc.RemoveSection(section);
    } else if (value == nullptr) {
        doc.RemoveKey(section, key);
    } else {
        doc.Set(section, key, value);
    }
    return ReplaceFile(target, doc.Text()) ? 1 : 0;
}

}  // namespace zp
