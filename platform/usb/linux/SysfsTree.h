// What the USB part of a sysfs tree says, read once and kept for as long as the kernel
// has reported no device event since. Every device the kernel adds or removes, and every
// driver it binds or unbinds, comes with a uevent, and every uevent raises the number in
// kernel/uevent_seqnum: while that number stands, the files and listings read before are
// still what the tree holds. A tree without that file (a copied one) is read afresh every
// time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/usb/Host.h"

namespace zp::usb::sysfs {

struct DirectoryEntry {
    std::string name;
    bool isDirectory = false;
};
// Shared with the tree's store, so that a kept answer is handed out without a copy.
using Listing = std::shared_ptr<const std::vector<DirectoryEntry>>;
using Contents = std::shared_ptr<const std::vector<std::uint8_t>>;

class SysfsTree {
public:
    explicit SysfsTree(std::filesystem::path root);
    ~SysfsTree();
    SysfsTree(const SysfsTree&) = delete;
    SysfsTree& operator=(const SysfsTree&) = delete;

    const std::filesystem::path& root() const { return root_; }


    // Drops what was kept when the kernel's event number moved (or on Invalidate). Every
    // question a backend answers starts with this, so that it answers for the tree as it
    // is at that moment.
    void Revalidate();
    // A device event arrived: forget everything.
    void Invalidate();
    // Whether answers are kept at all (the tree has an event number).
    bool keeps() const { return seqnumFd_ >= 0; }
    // Revalidates, then: the event number and the Invalidate calls so far; none for a
    // tree without an event number or one that could not be read.
    std::optional<usb::TreeVersion> Version();

    // The file's bytes, at most limit of them; none when it cannot be opened or read.
    // Paths are plain strings relative to bus/usb/devices, where the USB devices are
    // listed by name ("" is that folder itself, "1-2/descriptors" a device's file): this
    // is asked hundreds of times a tick, and whole paths would cost more than the answers.
    // Null when the file cannot be opened or read.
    Contents Bytes(const std::string& file, std::size_t limit);
    // A text attribute without its trailing newline.
    std::optional<std::string> Text(const std::string& file);
    bool IsDirectory(const std::string& path);
    bool Exists(const std::string& path);
    // The entries of a directory (empty when it cannot be listed), in listing order; the
    // same object for as long as the tree is kept, a new one for every fresh read.
    Listing List(const std::string& directory);
    // How many files, stats and listings are kept now (what a long run must not pile up).
    std::size_t KeptEntries();

private:
    struct Stat {
        bool exists = false;
        bool isDirectory = false;
    };
    Stat StatOf(const std::string& path);
    std::string Whole(const std::string& relative) const;
    std::optional<std::uint64_t> ReadSeqnum() const;
    void Clear();

    std::filesystem::path root_;
    std::string devicesDir_;
    int seqnumFd_ = -1;
    std::optional<std::uint64_t> seqnum_;
    std::uint64_t invalidations_ = 0;
    std::mutex mutex_;
    std::unordered_map<std::string, Contents> bytes_;
    std::unordered_map<std::string, Stat> stats_;
    std::unordered_map<std::string, Listing> listings_;
};

}  // namespace zp::usb::sysfs
