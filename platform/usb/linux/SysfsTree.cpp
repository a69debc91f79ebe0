#include "platform/usb/linux/SysfsTree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <system_error>

#include "platform/usb/linux/SysfsFiles.h"

namespace zp::usb::sysfs {
namespace fs = std::filesystem;

namespace {

// Keyed by the limit as well: a short read of a file must not stand in for a longer one.
std::string BytesKey(const std::string& file, std::size_t limit) {
    // The limit follows on a line of its own, as in "1-2/descriptors\n18", so its digits cannot
    // run into the file name.
    std::string key = file;
    key += '\n';
    key += std::to_string(limit);
    return key;
}

}  // namespace

// devicesDir_ is computed from root_, so root_ must stay declared before it in the class.
SysfsTree::SysfsTree(fs::path root) : root_(std::move(root)), devicesDir_(UsbDevicesDir(root_).string()) {
    // Non-blocking: a FIFO in the number's place would otherwise hold the open for ever.
    seqnumFd_ = ::open((root_ / "kernel" / "uevent_seqnum").c_str(),
                       O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    seqnum_ = ReadSeqnum();
    // A file that opens but holds no number counts as absent: keeps() then stays false for the
    // life of the object.
    if (!seqnum_ && seqnumFd_ >= 0) {
        ::close(seqnumFd_);
        // Without this reset keeps() would be true and the destructor would close the descriptor a
        // second time.
        seqnumFd_ = -1;
    }
}

SysfsTree::~SysfsTree() {
    if (seqnumFd_ >= 0) ::close(seqnumFd_);
}

std::optional<std::uint64_t> SysfsTree::ReadSeqnum() const {
    if (seqnumFd_ < 0) return std::nullopt;
    char text[32];
    ssize_t got;
    do {
        // Reading at offset 0 gets the current number from the same descriptor each time, without
        // a seek.
        got = ::pread(seqnumFd_, text, sizeof text, 0);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) return std::nullopt;
    std::size_t end = static_cast<std::size_t>(got);
    while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == ' ')) --end;
    std::uint64_t value = 0;
    auto [last, ec] = std::from_chars(text, text + end, value);
    // The whole trimmed text must be one number: "1234\n" gives 1234, while "12a", an empty text
    // or a value beyond 64 bits gives none.
    if (ec != std::errc() || last != text + end || end == 0) return std::nullopt;
    return value;
}

std::string SysfsTree::Whole(const std::string& relative) const {
    return relative.empty() ? devicesDir_ : Join(devicesDir_, relative);
}

// Takes no lock itself; callers hold mutex_. Contents and listings already handed out live on
// through their shared pointers.
void SysfsTree::Clear() {
    bytes_.clear();
    stats_.clear();
    listings_.clear();
}

void SysfsTree::Revalidate() {
    if (seqnumFd_ < 0) return;
    const std::optional<std::uint64_t> now = ReadSeqnum();
    std::lock_guard lock(mutex_);
    // A number that cannot be read is a number that may have moved.
    if (!now || now != seqnum_) Clear();
    // Stored even when empty, so the next number that can be read differs from it and clears
    // whatever was kept in between.
    seqnum_ = now;
}

std::size_t SysfsTree::KeptEntries() {
    std::lock_guard lock(mutex_);
    return bytes_.size() + stats_.size() + listings_.size();
}

void SysfsTree::Invalidate() {
    std::lock_guard lock(mutex_);
    // Makes Version differ after an Invalidate even when the kernel's number stands still.
    ++invalidations_;
    Clear();
}

std::optional<usb::TreeVersion> SysfsTree::Version() {
    // Must come before the lock below: Revalidate takes the same mutex, which is not recursive.
    Revalidate();
    std::lock_guard lock(mutex_);
    if (!keeps() || !seqnum_) return std::nullopt;
    return usb::TreeVersion{*seqnum_, invalidations_};
}

Contents SysfsTree::Bytes(const std::string& file, std::size_t limit) {
    const auto read = [&]() -> Contents {
        auto bytes = ReadFileBytes(Whole(file), limit);
        return bytes ? std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes)) : nullptr;
    };
    if (!keeps()) return read();
    const std::string key = BytesKey(file, limit);
    {
        std::lock_guard lock(mutex_);
        if (auto found = bytes_.find(key); found != bytes_.end()) return found->second;
    }
    Contents contents = read();
    std::lock_guard lock(mutex_);
    // If another thread stored this key meanwhile, its entry stays and this caller still returns
    // its own read.
    bytes_.emplace(key, contents);
    return contents;
}

std::optional<std::string> SysfsTree::Text(const std::string& file) {
    const Contents bytes = Bytes(file, kTextAttributeLimit);
    if (!bytes) return std::nullopt;
    std::string text(bytes->begin(), bytes->end());
    // Removes one newline at most; blanks and further newlines stay in the text.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

SysfsTree::Stat SysfsTree::StatOf(const std::string& path) {
    const auto look = [&] {
        struct stat st {};
        // stat follows symbolic links, which matters because sysfs lists devices as links to their
        // real directories.
        if (::stat(Whole(path).c_str(), &st) != 0) return Stat{};
        return Stat{true, S_ISDIR(st.st_mode)};
    };
    if (!keeps()) return look();
    {
        std::lock_guard lock(mutex_);
        if (auto found = stats_.find(path); found != stats_.end()) return found->second;
    }
    const Stat st = look();
    std::lock_guard lock(mutex_);
    stats_.emplace(path, st);
    return st;
}

bool SysfsTree::IsDirectory(const std::string& path) { return StatOf(path).isDirectory; }
bool SysfsTree::Exists(const std::string& path) { return StatOf(path).exists; }

Listing SysfsTree::List(const std::string& directory) {
    const auto list = [&]() -> Listing {
        std::vector<DirectoryEntry> entries;
        std::error_code ec;
        fs::directory_iterator it(Whole(directory), ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            std::error_code inner;
            entries.push_back(DirectoryEntry{it->path().filename().string(), it->is_directory(inner)});
        }
        // The result is never null, even after an error, so callers may dereference it unchecked.
        return std::make_shared<const std::vector<DirectoryEntry>>(std::move(entries));
    };
    if (!keeps()) return list();
    {
        std::lock_guard lock(mutex_);
        if (auto found = listings_.find(directory); found != listings_.end()) return found->second;
    }
    Listing entries = list();
    std::lock_guard lock(mutex_);
    // Later calls get this same pointer, which SysfsHost compares to tell whether its sorted root
    // hubs are still current.
    listings_.emplace(directory, entries);
    return entries;
}

}  // namespace zp::usb::sysfs
