/*
 * Answers hidraw open, ioctl and close calls from memory. Open turns a registered path into a new
 * descriptor number, and Ioctl uses that number to find the switch and reader whose simulated
 * firmware handles the feature report. Failures come back as negative errno values, not through
 * errno.
 */
#include "FirmwareDeviceIo.h"

#include <sys/ioctl.h>  // before linux/hidraw.h, which uses its macros
#include <linux/hidraw.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>
#include <vector>

#include "sim/Firmware.h"
#include "sim/ReportDescriptors.h"

int FirmwareDeviceIo::Open(const char* path, int) {
    auto node = nodes_.find(path);
    if (node == nodes_.end()) return -ENOENT;
    // Copies the node, so a later AddNode on the same path leaves open descriptors unchanged.
    open_[nextFd_] = node->second;
    return nextFd_++;
}

int FirmwareDeviceIo::Close(int fd) { return open_.erase(fd) ? 0 : -EBADF; }

int FirmwareDeviceIo::Ioctl(int fd, unsigned long request, void* argument) {
    auto open = open_.find(fd);
    if (open == open_.end()) return -EBADF;
    const Node node = open->second;
    if (_IOC_TYPE(request) != 'H') return -ENOTTY;
    const std::size_t size = _IOC_SIZE(request);
    auto* bytes = static_cast<std::uint8_t*>(argument);
    // Compares only the command number, because the full request also encodes the buffer length,
    // which varies with the report.
    if (_IOC_NR(request) == _IOC_NR(HIDIOCGFEATURE(0))) {
        const bool ok = zp::sim::ReadFeatureReport(world_, node.sw, node.reader, std::span<std::uint8_t>(bytes, size));
        return ok ? static_cast<int>(size) : -EPIPE;
    }
    if (_IOC_NR(request) == _IOC_NR(HIDIOCSFEATURE(0))) {
        const bool ok = zp::sim::WriteFeatureReport(world_, node.sw, std::span<const std::uint8_t>(bytes, size));
        return ok ? static_cast<int>(size) : -EPIPE;
    }
    const std::vector<std::uint8_t> descriptor = zp::sim::ControllerReportDescriptor();
    if (request == HIDIOCGRAWINFO) {
        hidraw_devinfo info{};
        info.bustype = 3;
        info.vendor = static_cast<__s16>(ZELLPORT_SWITCH_VID);
        info.product = static_cast<__s16>(ZELLPORT_SWITCH_CONTROLLER_PID);
        std::memcpy(argument, &info, sizeof info);
        return 0;
    }
    if (request == HIDIOCGRDESCSIZE) {
        *static_cast<int*>(argument) = static_cast<int>(descriptor.size());
        return 0;
    }
    if (request == HIDIOCGRDESC) {
        auto* out = static_cast<hidraw_report_descriptor*>(argument);
        // Limited by the size the caller put in the struct, so a smaller request gets only the
        // descriptor's beginning.
        const std::size_t n = std::min<std::size_t>(out->size, descriptor.size());
        std::copy_n(descriptor.begin(), n, out->value);
        return 0;
    }
    return -EINVAL;
}
