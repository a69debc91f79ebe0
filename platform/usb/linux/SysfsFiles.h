// Small, bounded readers for sysfs attributes and the naming rules of its USB tree.
// Everything here fails softly: a missing or unreadable file is an empty optional.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp::usb::sysfs {

// sysfs attributes are a page at most; binary ones (descriptors) are bounded by the caller.
inline constexpr std::size_t kTextAttributeLimit = 4096;
// A device descriptor plus a generous number of full-size configurations.
inline constexpr std::size_t kDescriptorsFileLimit = 18 + 8 * 65535;

// The file's bytes, at most limit of them; none when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& file,
                                                      std::size_t limit);
// A text attribute without its trailing newline.
std::optional<std::string> ReadTextAttribute(const std::filesystem::path& file);

// Strict parsers: the whole text (after trimming blanks) must be the number.
std::optional<std::uint32_t> ParseDecimal(std::string_view text, std::uint32_t max);
std::optional<std::uint16_t> ParseHex16(std::string_view text);

// A single directory entry name: no separators, not "." or "..", not empty.
bool IsPlainEntryName(std::string_view name);

// The sysfs root to use: ZELLPORT_SYSFS_ROOT when set and not empty, else /sys.
std::filesystem::path DefaultSysfsRoot();

// /dev for the live tree (/sys itself); none for any other: a copied tree's device
// numbers name whatever devices this machine happens to have.
std::optional<std::filesystem::path> LiveDevRoot(const std::filesystem::path& sysfsRoot);

// The device nodes that go with the tree at sysfsRoot when the environment chose it:
// ZELLPORT_DEV_ROOT when set and not empty (the nodes that belong to a copied tree),
// else as LiveDevRoot.
std::optional<std::filesystem::path> DefaultDevRoot(const std::filesystem::path& sysfsRoot);

// Where the USB devices of a tree are listed by name.
inline std::filesystem::path UsbDevicesDir(const std::filesystem::path& root) {
    return root / "bus" / "usb" / "devices";
}

class SysfsTree;

// The interface entries ("1-1.2:1.0", ...) of a device, by interface number.
std::vector<std::string> InterfaceNames(SysfsTree& tree, const std::string& deviceDir,
                                        std::string_view deviceName);

// True when a driver is bound to the device itself or to any of its interfaces.
bool HasBoundDriver(SysfsTree& tree, const std::string& deviceDir, std::string_view deviceName);

// directory + "/" + name.
inline std::string Join(std::string_view directory, std::string_view name) {
    std::string path;
    path.reserve(directory.size() + 1 + name.size());
    path.append(directory).append(1, '/').append(name);
    return path;
}

// The name of the device on port k of the hub called hubName ("usb3" -> "3-k",
// "3-1.4" -> "3-1.4.k"); none for a name that is not a USB device name.
std::optional<std::string> ChildDeviceName(std::string_view hubName, std::uint32_t port);

}  // namespace zp::usb::sysfs
