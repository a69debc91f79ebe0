// The usbfs node of a USB device (/dev/bus/usb/BBB/DDD), used for control transfers
// that sysfs cannot answer, such as string descriptors in a chosen language.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace zp::usb::sysfs {

class UsbDeviceNode {
public:
    // Opens the node of the device whose sysfs directory is deviceDir, below devRoot;
    // none when it cannot be opened or is not that device's node. *foreign is set when
    // something other than a character device stands at the node's path: the request
    // then fails as a failed control does, rather than being answered from elsewhere.
    static std::optional<UsbDeviceNode> Open(const std::filesystem::path& devRoot,
                                             const std::filesystem::path& deviceDir, bool* foreign = nullptr);

    UsbDeviceNode(UsbDeviceNode&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    UsbDeviceNode& operator=(UsbDeviceNode&&) = delete;
    UsbDeviceNode(const UsbDeviceNode&) = delete;
    ~UsbDeviceNode();

    // NotPermitted: the node cannot be used for this (access refused, not usbfs).
    enum class Result { Transferred, Failed, NotPermitted };
    // A standard GET_DESCRIPTOR to the device; count is the bytes transferred.
    Result GetDescriptor(std::uint16_t wValue, std::uint16_t wIndex, std::span<std::uint8_t> data,
                         std::size_t& count);

private:
    explicit UsbDeviceNode(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace zp::usb::sysfs
