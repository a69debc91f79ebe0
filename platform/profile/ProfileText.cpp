#include "platform/profile/ProfileText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/profile/ProfileTarget.h"

namespace zp::profile {

std::optional<std::string> ReadProfileText(int fd) {
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    if (st.st_size < 0 || static_cast<std::size_t>(st.st_size) > kMaxProfileBytes) return std::nullopt;
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[8192];
    off_t offset = 0;
    // The file may grow while it is read: more than the limit is refused all the same.
    while (text.size() <= kMaxProfileBytes) {
        ssize_t n = ::pread(fd, chunk, sizeof chunk, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) return text;
        text.append(chunk, static_cast<std::size_t>(n));
        offset += n;
    }
    return std::nullopt;
}

std::optional<std::string> ReadProfileFile(const std::string& path) {
    // Without blocking, so a FIFO in the file's place cannot hang the reader.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? std::optional<std::string>(std::string()) : std::nullopt;
    struct stat st{};
    std::optional<std::string> text;
    if (::fstat(fd, &st) == 0 && MayUseFileOf(st.st_uid)) text = ReadProfileText(fd);
    ::close(fd);
    return text;
}

}  // namespace zp::profile
