/*
 * Reads small sysfs files, parses the numbers in them and applies the kernel's naming rules for
 * USB devices and interfaces. The parsers are strict: besides surrounding blanks the whole text
 * must be a number in range, otherwise there is no value. The name functions rely on them to tell
 * interface directories from other entries. Root folders come from the environment when set there,
 * and a device node folder is assumed only for the live /sys.
 */
#include "platform/usb/linux/SysfsFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <system_error>

#include "platform/usb/linux/SysfsTree.h"

namespace zp::usb::sysfs {
namespace fs = std::filesystem;

namespace {

// Closes the descriptor on every way out of the reader. A copy would close the same number twice,
// so keep it a plain local.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

std::string_view Trim(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\n')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\n')) t.remove_suffix(1);
    return t;
}

bool IsDecimalDigits(std::string_view t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Stops at limit without an error, so a result of exactly limit bytes may be just the start of a
// longer file.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const fs::path& file, std::size_t limit) {
    FileDescriptor f;
    // O_NONBLOCK keeps the open from waiting if the path turns out to be a FIFO, and O_NOFOLLOW
    // makes it fail if the last component is a link.
    f.fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    // Attribute files are never links themselves; the tree's links (bus/usb/devices/x)
    // only ever lead to their parent directories.
    if (f.fd < 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[4096];
    while (bytes.size() < limit) {
        std::size_t want = std::min(sizeof chunk, limit - bytes.size());
        ssize_t got = ::read(f.fd, chunk, want);
        if (got < 0) {
            // A read interrupted by a signal is repeated; any other error drops the bytes gathered
            // so far, so a partial file is never passed off as complete.
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

std::optional<std::string> ReadTextAttribute(const fs::path& file) {
    auto bytes = ReadFileBytes(file, kTextAttributeLimit);
    if (!bytes) return std::nullopt;
    std::string text(bytes->begin(), bytes->end());
    // Removes just the one newline that ends an attribute; other blanks are part of the text.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

std::optional<std::uint32_t> ParseDecimal(std::string_view text, std::uint32_t max) {
    text = Trim(text);
    // Ten digits hold the largest 32-bit value, 4294967295, and cannot overflow the 64-bit
    // variable, so the comparison with max is exact. Leading zeros count towards the ten.
    if (!IsDecimalDigits(text) || text.size() > 10) return std::nullopt;
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value > max) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

std::optional<std::uint16_t> ParseHex16(std::string_view text) {
    text = Trim(text);
    // Four hex digits at most, so the cast to 16 bits loses nothing.
    if (text.empty() || text.size() > 4) return std::nullopt;
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // The end check refuses trailing characters: "0x12" stops at the x and gives none.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

bool IsPlainEntryName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

fs::path DefaultSysfsRoot() {
    const char* root = std::getenv("ZELLPORT_SYSFS_ROOT");
    // A variable set to an empty text counts as unset.
    return (root && *root) ? fs::path(root) : fs::path("/sys");
}

std::optional<fs::path> LiveDevRoot(const fs::path& sysfsRoot) {
    std::error_code ec;
    // Compares the directories themselves, not their spelling, so a link to /sys counts as live.
    // An error, such as a missing folder, gives false and so no device folder.
    if (fs::equivalent(sysfsRoot, "/sys", ec)) return fs::path("/dev");
    return std::nullopt;
}

std::optional<fs::path> DefaultDevRoot(const fs::path& sysfsRoot) {
    const char* root = std::getenv("ZELLPORT_DEV_ROOT");
    // The variable wins even when the tree is the live one.
    if (root && *root) return fs::path(root);
    return LiveDevRoot(sysfsRoot);
}

// For device "1-2" this accepts "1-2:1.0" but not the child device "1-2.3", which has no colon
// after the device name.
std::vector<std::string> InterfaceNames(SysfsTree& tree, const std::string& deviceDir, std::string_view deviceName) {
    std::vector<std::pair<std::uint32_t, std::string>> found;
    const Listing entries = tree.List(deviceDir);
    for (const DirectoryEntry& entry : *entries) {
        const std::string& name = entry.name;
        // "<device>:<configuration>.<interface>"
        if (name.size() <= deviceName.size() + 1 || name.compare(0, deviceName.size(), deviceName) != 0 ||
            name[deviceName.size()] != ':')
            continue;
        std::size_t dot = name.rfind('.');
        // A dot inside the device name does not count: for device "1-2.3", "1-2.3:1" has no
        // interface number and is skipped.
        if (dot == std::string::npos || dot < deviceName.size()) continue;
        auto number = ParseDecimal(std::string_view(name).substr(dot + 1), 255);
        if (!number || !entry.isDirectory) continue;
        found.emplace_back(*number, name);
    }
    // Sorts by number, so interface 2 precedes interface 10; callers that take the first match
    // depend on this order.
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    names.reserve(found.size());
    for (auto& f : found) names.push_back(std::move(f.second));
    return names;
}

bool HasBoundDriver(SysfsTree& tree, const std::string& deviceDir, std::string_view deviceName) {
    // The device's own driver settles it; otherwise one interface with a driver is enough.
    if (tree.Exists(Join(deviceDir, "driver"))) return true;
    for (const auto& name : InterfaceNames(tree, deviceDir, deviceName))
        if (tree.Exists(Join(Join(deviceDir, name), "driver"))) return true;
    return false;
}

// Builds the sysfs name of the device on a hub's port: "usb1" with port 2 gives "1-2", and "1-2"
// with port 3 gives "1-2.3". A hub name of another form gives none.
std::optional<std::string> ChildDeviceName(std::string_view hubName, std::uint32_t port) {
    if (port == 0 || port > 255) return std::nullopt;
    std::string k = std::to_string(port);
    if (hubName.size() > 3 && hubName.substr(0, 3) == "usb") {
        std::string_view bus = hubName.substr(3);
        if (!IsDecimalDigits(bus)) return std::nullopt;
        return std::string(bus) + "-" + k;
    }
    std::size_t dash = hubName.find('-');
    // What stands before the dash must be a plain bus number.
    if (dash == std::string_view::npos || dash == 0 || !IsDecimalDigits(hubName.substr(0, dash)))
        return std::nullopt;
    std::string_view ports = hubName.substr(dash + 1);
    // Port paths are dot-separated port numbers, nothing else.
    if (ports.empty() || ports.front() == '.' || ports.back() == '.' ||
        !std::all_of(ports.begin(), ports.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; }) ||
        ports.find("..") != std::string_view::npos)
        return std::nullopt;
    return std::string(hubName) + "." + k;
}

}  // namespace zp::usb::sysfs
