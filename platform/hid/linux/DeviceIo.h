// The few system calls the hidraw backend makes, behind one narrow seam so that unit
// tests can put a fake kernel in their place.
#pragma once

namespace zp::hid {

class DeviceIo {
public:
    virtual ~DeviceIo() = default;
    // Each answers what the system call returns, or -errno when it fails.
    virtual int Open(const char* path, int flags) = 0;
    virtual int Ioctl(int fd, unsigned long request, void* argument) = 0;
    virtual int Close(int fd) = 0;
    // Whether fd is a character device, as every hidraw node is (fstat).
    virtual bool IsCharacterDevice(int fd) = 0;
};

}  // namespace zp::hid
