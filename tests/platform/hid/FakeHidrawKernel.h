// A stand-in for the hidraw driver behind DeviceIo, answering the ioctls the way the
// kernel does with usbhid underneath (byte 0 = report id, also 0 when unnumbered).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/hid/linux/DeviceIo.h"

struct FakeHidrawNode {
    std::uint32_t bustype = 3;
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    std::vector<std::uint8_t> descriptor;
    bool numbered = true;
    // Report id -> report payload (without the id byte), for feature get and set.
    std::map<std::uint8_t, std::vector<std::uint8_t>> features;
    bool isHidraw = true;  // false: a node that refuses the hidraw ioctls
    bool isCharacterDevice = true;  // false: a file that answers as a node would
};

struct FakeIoctlCall {
    int fd;
    unsigned long request;
    std::vector<std::uint8_t> sent;  // the buffer as the caller passed it, for feature calls
};

class FakeHidrawKernel final : public zp::hid::DeviceIo {
public:
    std::map<std::string, FakeHidrawNode> nodes;
    std::vector<FakeIoctlCall> calls;
    std::vector<int> openFlags;

    int Open(const char* path, int flags) override;
    int Ioctl(int fd, unsigned long request, void* argument) override;
    int Close(int fd) override;
    bool IsCharacterDevice(int fd) override;

    std::size_t openCount() const { return open_.size(); }

private:
    int FeatureRequest(FakeHidrawNode& node, bool get, std::size_t length, std::uint8_t* buffer);

    std::map<int, std::string> open_;
    int nextFd_ = 3;
};
