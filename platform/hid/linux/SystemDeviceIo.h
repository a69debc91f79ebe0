// DeviceIo on the real kernel.
#pragma once

#include "platform/hid/linux/DeviceIo.h"

namespace zp::hid {

class SystemDeviceIo final : public DeviceIo {
public:
    int Open(const char* path, int flags) override;
    int Ioctl(int fd, unsigned long request, void* argument) override;
    int Close(int fd) override;
    bool IsCharacterDevice(int fd) override;
};

}  // namespace zp::hid
