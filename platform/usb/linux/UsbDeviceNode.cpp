#include "platform/usb/linux/UsbDeviceNode.h"

#include <fcntl.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/usb/linux/SysfsFiles.h"

namespace zp::usb::sysfs {

std::optional<UsbDeviceNode> UsbDeviceNode::Open(const std::filesystem::path& devRoot,
                                                 const std::filesystem::path& deviceDir, bool* foreign) {
    if (foreign) *foreign = false;
    auto bus = ReadTextAttribute(deviceDir / "busnum");
    auto dev = ReadTextAttribute(deviceDir / "devnum");
    auto numbers = ReadTextAttribute(deviceDir / "dev");
    if (!bus || !dev || !numbers) return std::nullopt;
    auto busNumber = ParseDecimal(*bus, 999);
    auto devNumber = ParseDecimal(*dev, 999);
    std::size_t colon = numbers->find(':');
    if (!busNumber || !devNumber || colon == std::string::npos) return std::nullopt;
    auto major = ParseDecimal(std::string_view(*numbers).substr(0, colon), 0xFFFFF);
    auto minor = ParseDecimal(std::string_view(*numbers).substr(colon + 1), 0xFFFFF);
    if (!major || !minor) return std::nullopt;

    char leaf[16];
    std::snprintf(leaf, sizeof leaf, "%03u/%03u", *busNumber, *devNumber);
    std::filesystem::path node = devRoot / "bus" / "usb" / leaf;
    // Never blocking, never a controlling terminal: whatever stands at the path (a FIFO
    // opened for reading would wait for a writer for ever) is looked at before it is used.
    constexpr int kFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(node.c_str(), O_RDWR | kFlags);
    if (fd < 0) fd = ::open(node.c_str(), O_RDONLY | kFlags);
    if (fd < 0) return std::nullopt;
    UsbDeviceNode opened(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
        if (foreign) *foreign = true;
        return std::nullopt;
    }
    // Device numbers are reused when devices come and go: only talk to the node that
    // is this device right now.
    if (::major(st.st_rdev) != *major || ::minor(st.st_rdev) != *minor) return std::nullopt;
    return opened;
}

UsbDeviceNode::~UsbDeviceNode() {
    if (fd_ >= 0) ::close(fd_);
}

UsbDeviceNode::Result UsbDeviceNode::GetDescriptor(std::uint16_t wValue, std::uint16_t wIndex,
                                                   std::span<std::uint8_t> data, std::size_t& count) {
    if (data.size() > 0xFFFF) return Result::Failed;
    usbdevfs_ctrltransfer transfer{};
    transfer.bRequestType = 0x80;  // device to host, standard, device
    transfer.bRequest = 6;         // GET_DESCRIPTOR
    transfer.wValue = wValue;
    transfer.wIndex = wIndex;
    transfer.wLength = static_cast<std::uint16_t>(data.size());
    transfer.timeout = 1000;
    transfer.data = data.data();
    int got;
    do {
        got = ::ioctl(fd_, USBDEVFS_CONTROL, &transfer);
    } while (got < 0 && errno == EINTR);
    // Refused, or not a usbfs node after all: the caller falls back to what sysfs kept.
    if (got < 0)
        return (errno == EPERM || errno == EACCES || errno == ENOTTY) ? Result::NotPermitted : Result::Failed;
    count = static_cast<std::size_t>(got);
    return Result::Transferred;
}

}  // namespace zp::usb::sysfs
