#include "platform/hid/linux/HidrawAccess.h"

#include <fcntl.h>
#include <sys/ioctl.h>  // before linux/hidraw.h, which uses its macros
#include <linux/hidraw.h>

#include <new>
#include <string>

#include "platform/hid/linux/HidrawDevice.h"
#include "platform/hid/linux/SystemDeviceIo.h"

namespace zp::hid {

HidrawAccess::HidrawAccess() : io_(std::make_shared<SystemDeviceIo>()) {}

Handle HidrawAccess::Open(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) return nullptr;
    try {
        const std::string terminated(path);
        // Non-blocking so that a path that is not a device node cannot stall the open.
        const int fd = io_->Open(terminated.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) return nullptr;
        auto device = std::make_unique<HidrawDevice>(io_, fd);  // closes fd from here on
        // A file that answers the hidraw requests (one on a FUSE mount, say) is still no
        // HID device of the kernel's.
        if (!io_->IsCharacterDevice(fd)) return nullptr;
        hidraw_devinfo info{};
        if (io_->Ioctl(fd, HIDIOCGRAWINFO, &info) < 0) return nullptr;
        return RegisterHandle(std::move(device));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace zp::hid
