// Switch controllers' hidraw nodes behind the hidraw backend's system-call seam,
// answered by the simulator's firmware on a world held in memory.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/hid/linux/DeviceIo.h"
#include "sim/World.h"

class FirmwareDeviceIo final : public zp::hid::DeviceIo {
public:
    explicit FirmwareDeviceIo(zp::sim::World& world) : world_(world) {}
    // The controller of switch sw (index in the world) at a /dev path, read through
    // upstream port reader (0..3).
    void AddNode(const std::string& path, int sw, int reader) { nodes_[path] = {sw, reader}; }

    int Open(const char* path, int flags) override;
    int Ioctl(int fd, unsigned long request, void* argument) override;
    int Close(int fd) override;
    bool IsCharacterDevice(int fd) override { return open_.count(fd) != 0; }

private:
    struct Node {
        int sw;
        int reader;
    };
    zp::sim::World& world_;
    std::map<std::string, Node> nodes_;
    std::map<int, Node> open_;
    int nextFd_ = 100;
};
