/*
 * Answers questions about a USB device by reading its sysfs directory and, where a hardware
 * database is given, looking up its vendor and product ids. Each question first passes through
 * InstalledDevice, which turns the driver key into a directory or ends the question with an empty
 * answer. The tree is either the database's own, checked again on each question, or shared with a
 * host, which then decides when it is checked.
 */
#include "platform/usb/linux/SysfsDeviceDatabase.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/usb/linux/SysfsFiles.h"
#include "platform/usb/linux/SysfsHost.h"
#include "platform/usb/linux/SysfsTree.h"
#include "platform/usb/linux/UdevHardwareDatabase.h"

namespace zp::usb {
namespace fs = std::filesystem;
using namespace sysfs;

namespace {

struct UsbIds {
    std::uint16_t vendorId;
    std::uint16_t productId;
};

std::optional<UsbIds> ReadIds(SysfsTree& tree, const std::string& dir) {
    auto vendor = tree.Text(Join(dir, "idVendor"));
    auto product = tree.Text(Join(dir, "idProduct"));
    if (!vendor || !product) return std::nullopt;
    auto v = ParseHex16(*vendor);
    auto p = ParseHex16(*product);
    if (!v || !p) return std::nullopt;
    return UsbIds{*v, *p};
}

// The attribute is hexadecimal text, so "03" gives 3. A missing, malformed or larger value gives
// none, which compares unequal to every class number the callers test.
std::optional<std::uint8_t> InterfaceByte(SysfsTree& tree, const std::string& interfaceDir, const char* attribute) {
    auto text = tree.Text(Join(interfaceDir, attribute));
    if (!text) return std::nullopt;
    auto value = ParseHex16(*text);
    if (!value || *value > 0xFF) return std::nullopt;
    return static_cast<std::uint8_t>(*value);
}

// hidrawN below an interface's HID device(s), lowest number first.
std::optional<std::string> HidrawOfInterface(SysfsTree& tree, const std::string& interfaceDir) {
    // Number first, so the smallest is chosen by value: hidraw9 comes before hidraw10, which a
    // comparison of names would reverse.
    std::vector<std::pair<std::uint32_t, std::string>> nodes;
    const Listing entries = tree.List(interfaceDir);
    for (const DirectoryEntry& entry : *entries) {
        if (!entry.isDirectory) continue;
        const Listing raws = tree.List(Join(Join(interfaceDir, entry.name), "hidraw"));
        for (const DirectoryEntry& raw : *raws) {
            const std::string& name = raw.name;
            // Needs at least one character after "hidraw"; ParseDecimal then refuses names whose
            // rest is not a number.
            if (name.size() <= 6 || name.compare(0, 6, "hidraw") != 0) continue;
            if (auto n = ParseDecimal(std::string_view(name).substr(6), 0xFFFFF)) nodes.emplace_back(*n, name);
        }
    }
    if (nodes.empty()) return std::nullopt;
    return std::min_element(nodes.begin(), nodes.end())->second;
}

}  // namespace

SysfsDeviceDatabase::SysfsDeviceDatabase()
    : SysfsDeviceDatabase(DefaultSysfsRoot(), DefaultDevRoot(DefaultSysfsRoot()),
                          std::make_unique<UdevHardwareDatabase>()) {}

// sysfsRoot is copied, not moved, because LiveDevRoot reads it in the same argument list and the
// order of evaluation is not fixed.
SysfsDeviceDatabase::SysfsDeviceDatabase(fs::path sysfsRoot)
    : SysfsDeviceDatabase(sysfsRoot, LiveDevRoot(sysfsRoot), std::make_unique<UdevHardwareDatabase>()) {}

SysfsDeviceDatabase::SysfsDeviceDatabase(fs::path sysfsRoot, std::optional<fs::path> devRoot,
                                         std::unique_ptr<HardwareDatabase> hardware)
    : tree_(std::make_shared<SysfsTree>(std::move(sysfsRoot))), devRoot_(std::move(devRoot)),
      hardware_(std::move(hardware)) {}

SysfsDeviceDatabase::SysfsDeviceDatabase(const SysfsHost& host)
    : SysfsDeviceDatabase(host, DefaultDevRoot(host.tree()->root()), std::make_unique<UdevHardwareDatabase>()) {}

// Shares the host's tree instead of reading a second one. followsHost_ stops InstalledDevice from
// checking that tree again in the middle of a host's library call.
SysfsDeviceDatabase::SysfsDeviceDatabase(const SysfsHost& host, std::optional<fs::path> devRoot,
                                         std::unique_ptr<HardwareDatabase> hardware)
    : tree_(host.tree()), devRoot_(std::move(devRoot)), hardware_(std::move(hardware)), followsHost_(true) {}

SysfsDeviceDatabase::~SysfsDeviceDatabase() = default;

void SysfsDeviceDatabase::Refresh() { tree_->Revalidate(); }

// With a shared tree this also affects the host, since both hold the same object.
void SysfsDeviceDatabase::Invalidate() { tree_->Invalidate(); }

// Every question starts here, so it also brings the kept tree up to date.
std::optional<std::string> SysfsDeviceDatabase::InstalledDevice(std::string_view driverKey) {
    // The key becomes part of a path, so a slash or ".." in it could lead outside the tree.
    if (!IsPlainEntryName(driverKey)) return std::nullopt;
    if (!followsHost_) tree_->Revalidate();
    std::string dir(driverKey);
    // A device that is present but has no driver, on itself or on an interface, counts as not
    // installed.
    if (!tree_->IsDirectory(dir) || !HasBoundDriver(*tree_, dir, driverKey)) return std::nullopt;
    return dir;
}

std::optional<std::string> SysfsDeviceDatabase::DeviceDescription(std::string_view driverKey) {
    auto dir = InstalledDevice(driverKey);
    if (!dir) return std::nullopt;
    if (hardware_) {
        // Unreadable ids or an empty model name are not final; the device's own product string is
        // tried next.
        if (auto ids = ReadIds(*tree_, *dir)) {
            auto model = hardware_->Property(ids->vendorId, ids->productId, "ID_MODEL_FROM_DATABASE");
            if (model && !model->empty()) return model;
        }
    }
    auto product = tree_->Text(Join(*dir, "product"));
    if (product && !product->empty()) return product;
    return std::nullopt;
}

std::string SysfsDeviceDatabase::HidInterfacePath(std::string_view driverKey, std::uint16_t vendorId,
                                                   std::uint16_t productId) {
    if (!devRoot_) return {};
    auto dir = InstalledDevice(driverKey);
    if (!dir) return {};
    auto ids = ReadIds(*tree_, *dir);
    // Guards against a different device now sitting under the same key, as the key names a place
    // in the tree and not a model.
    if (!ids || ids->vendorId != vendorId || ids->productId != productId) return {};
    for (const auto& name : InterfaceNames(*tree_, *dir, driverKey)) {
        const std::string interfaceDir = Join(*dir, name);
        // Class 3 is HID.
        if (InterfaceByte(*tree_, interfaceDir, "bInterfaceClass") != std::uint8_t{3}) continue;
        // A HID interface without a hidraw node does not end the search. InterfaceNames sorts by
        // interface number, so the lowest one with a node is returned.
        if (auto node = HidrawOfInterface(*tree_, interfaceDir)) return (*devRoot_ / *node).string();
    }
    return {};
}

std::string SysfsDeviceDatabase::ControllerInterfacePath(std::string_view driverKey,
                                                         std::uint16_t vendorId,
                                                         std::uint16_t productId) {
    // The controller is one HID interface like any other; only its ids are fixed.
    return HidInterfacePath(driverKey, vendorId, productId);
}

std::uint32_t SysfsDeviceDatabase::StillImageDeviceType(std::string_view driverKey) {
    constexpr std::uint32_t kScanner = 1, kCamera = 2, kUnknown = 0;
    auto dir = InstalledDevice(driverKey);
    if (!dir) return kUnknown;
    if (hardware_) {
        if (auto ids = ReadIds(*tree_, *dir)) {
            // The scanner and camera packages mark the devices they drive in the hwdb.
            if (hardware_->Property(ids->vendorId, ids->productId, "libsane_matched") == "yes")
                return kScanner;
            if (hardware_->Property(ids->vendorId, ids->productId, "ID_GPHOTO2")) return kCamera;
        }
    }
    // Still Image Capture, PTP: the camera protocol.
    for (const auto& name : InterfaceNames(*tree_, *dir, driverKey)) {
        const std::string interfaceDir = Join(*dir, name);
        // All three numbers must match on the same interface; another class 6 interface does not
        // make the device a camera.
        if (InterfaceByte(*tree_, interfaceDir, "bInterfaceClass") == std::uint8_t{6} &&
            InterfaceByte(*tree_, interfaceDir, "bInterfaceSubClass") == std::uint8_t{1} &&
            InterfaceByte(*tree_, interfaceDir, "bInterfaceProtocol") == std::uint8_t{1})
            return kCamera;
    }
    return kUnknown;
}

}  // namespace zp::usb
