#include "platform/usb/linux/SysfsDeviceDatabase.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/usb/linux/SysfsFiles.h"
#include "platform/usb/linux/UdevHardwareDatabase.h"

namespace zp::usb {
namespace fs = std::filesystem;
using namespace sysfs;

namespace {

struct UsbIds {
    std::uint16_t vendorId;
    std::uint16_t productId;
};

std::optional<UsbIds> ReadIds(const fs::path& dir) {
    auto vendor = ReadTextAttribute(dir / "idVendor");
    auto product = ReadTextAttribute(dir / "idProduct");
    if (!vendor || !product) return std::nullopt;
    auto v = ParseHex16(*vendor);
    auto p = ParseHex16(*product);
    if (!v || !p) return std::nullopt;
    return UsbIds{*v, *p};
}

std::optional<std::uint8_t> InterfaceByte(const fs::path& interfaceDir, const char* attribute) {
    auto text = ReadTextAttribute(interfaceDir / attribute);
    if (!text) return std::nullopt;
    auto value = ParseHex16(*text);
    if (!value || *value > 0xFF) return std::nullopt;
    return static_cast<std::uint8_t>(*value);
}

// hidrawN below an interface's HID device(s), lowest number first.
std::optional<std::string> HidrawOfInterface(const fs::path& interfaceDir) {
    std::vector<std::pair<std::uint32_t, std::string>> nodes;
    std::error_code ec;
    fs::directory_iterator it(interfaceDir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code inner;
        fs::directory_iterator raw(it->path() / "hidraw", inner), rawEnd;
        for (; !inner && raw != rawEnd; raw.increment(inner)) {
            std::string name = raw->path().filename().string();
            if (name.size() <= 6 || name.compare(0, 6, "hidraw") != 0) continue;
            if (auto n = ParseDecimal(std::string_view(name).substr(6), 0xFFFFF)) nodes.emplace_back(*n, name);
        }
    }
    if (nodes.empty()) return std::nullopt;
    return std::min_element(nodes.begin(), nodes.end())->second;
}

}  // namespace

SysfsDeviceDatabase::SysfsDeviceDatabase()
    : root_(DefaultSysfsRoot()), devRoot_(DefaultDevRoot(root_)),
      hardware_(std::make_unique<UdevHardwareDatabase>()) {}

SysfsDeviceDatabase::SysfsDeviceDatabase(fs::path sysfsRoot)
    : root_(std::move(sysfsRoot)), devRoot_(LiveDevRoot(root_)),
      hardware_(std::make_unique<UdevHardwareDatabase>()) {}

SysfsDeviceDatabase::SysfsDeviceDatabase(fs::path sysfsRoot, std::optional<fs::path> devRoot,
                                         std::unique_ptr<HardwareDatabase> hardware)
    : root_(std::move(sysfsRoot)), devRoot_(std::move(devRoot)), hardware_(std::move(hardware)) {}

SysfsDeviceDatabase::~SysfsDeviceDatabase() = default;

std::optional<fs::path> SysfsDeviceDatabase::InstalledDevice(std::string_view driverKey) const {
    if (!IsPlainEntryName(driverKey)) return std::nullopt;
    fs::path dir = UsbDevicesDir(root_) / std::string(driverKey);
    std::error_code ec;
    if (!fs::is_directory(dir, ec) || !HasBoundDriver(dir, driverKey)) return std::nullopt;
    return dir;
}

std::optional<std::string> SysfsDeviceDatabase::DeviceDescription(std::string_view driverKey) {
    auto dir = InstalledDevice(driverKey);
    if (!dir) return std::nullopt;
    if (hardware_) {
        if (auto ids = ReadIds(*dir)) {
            auto model = hardware_->Property(ids->vendorId, ids->productId, "ID_MODEL_FROM_DATABASE");
            if (model && !model->empty()) return model;
        }
    }
    auto product = ReadTextAttribute(*dir / "product");
    if (product && !product->empty()) return product;
    return std::nullopt;
}

std::string SysfsDeviceDatabase::HidInterfacePath(std::string_view driverKey, std::uint16_t vendorId,
                                                   std::uint16_t productId) {
    if (!devRoot_) return {};
    auto dir = InstalledDevice(driverKey);
    if (!dir) return {};
    auto ids = ReadIds(*dir);
    if (!ids || ids->vendorId != vendorId || ids->productId != productId) return {};
    for (const auto& name : InterfaceNames(*dir, driverKey)) {
        fs::path interfaceDir = *dir / name;
        if (InterfaceByte(interfaceDir, "bInterfaceClass") != std::uint8_t{3}) continue;
        if (auto node = HidrawOfInterface(interfaceDir)) return (*devRoot_ / *node).string();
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
        if (auto ids = ReadIds(*dir)) {
            // The scanner and camera packages mark the devices they drive in the hwdb.
            if (hardware_->Property(ids->vendorId, ids->productId, "libsane_matched") == "yes")
                return kScanner;
            if (hardware_->Property(ids->vendorId, ids->productId, "ID_GPHOTO2")) return kCamera;
        }
    }
    // Still Image Capture, PTP: the camera protocol.
    for (const auto& name : InterfaceNames(*dir, driverKey)) {
        fs::path interfaceDir = *dir / name;
        if (InterfaceByte(interfaceDir, "bInterfaceClass") == std::uint8_t{6} &&
            InterfaceByte(interfaceDir, "bInterfaceSubClass") == std::uint8_t{1} &&
            InterfaceByte(interfaceDir, "bInterfaceProtocol") == std::uint8_t{1})
            return kCamera;
    }
    return kUnknown;
}

}  // namespace zp::usb
