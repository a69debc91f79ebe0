/*
 * Imitates opening, closing and ioctl calls on hidraw device nodes in memory. Open ties a new
 * descriptor to a path, and later calls go from descriptor to path to the entry in nodes. Errors
 * are returned as negative errno values, and errno itself is not set. Open flags and ioctl calls
 * are recorded so that tests can inspect them.
 */
#include "FakeHidrawKernel.h"

#include <sys/ioctl.h>  // before linux/hidraw.h, which uses its macros
#include <linux/hidraw.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

int FakeHidrawKernel::Open(const char* path, int flags) {
    if (!nodes.count(path)) return -ENOENT;
    openFlags.push_back(flags);
    open_[nextFd_] = path;
    return nextFd_++;
}

// erase answers how many entries it removed, so closing the same descriptor twice gives -EBADF the
// second time.
int FakeHidrawKernel::Close(int fd) { return open_.erase(fd) ? 0 : -EBADF; }

bool FakeHidrawKernel::IsCharacterDevice(int fd) {
    auto open = open_.find(fd);
    return open != open_.end() && nodes.at(open->second).isCharacterDevice;
}

// As hidraw_get_report / hidraw_send_report: 2..16384 bytes, byte 0 names the report,
// the answer counts byte 0 and only that many bytes are copied back.
int FakeHidrawKernel::FeatureRequest(FakeHidrawNode& node, bool get, std::size_t length, std::uint8_t* buffer) {
    if (length < 2 || length > 16384) return -EINVAL;
    const std::uint8_t id = buffer[0];
    auto report = node.features.find(id);
    // A device without numbered reports accepts only id 0, even if its table holds others.
    if (report == node.features.end() || (!node.numbered && id != 0)) return -EPIPE;
    if (get) {
        // With 8 stored bytes and a length of 64 the answer is 9; with a length of 5, four bytes
        // are copied and the answer is 5.
        const std::size_t answer = std::min(length, report->second.size() + 1);
        std::copy_n(report->second.begin(), answer - 1, buffer + 1);
        return static_cast<int>(answer);
    }
    // The stored report takes on the size just sent, which also sets how much a later get returns.
    report->second.assign(buffer + 1, buffer + length);
    return static_cast<int>(length);
}

int FakeHidrawKernel::Ioctl(int fd, unsigned long request, void* argument) {
    auto open = open_.find(fd);
    if (open == open_.end()) return -EBADF;
    FakeHidrawNode& node = nodes.at(open->second);
    FakeIoctlCall call{fd, request, {}};
    if (!node.isHidraw || _IOC_TYPE(request) != 'H') {
        calls.push_back(call);
        return -ENOTTY;
    }
    const std::size_t size = _IOC_SIZE(request);
    // The buffer size is part of a request code, so feature requests are matched by number alone.
    if (_IOC_NR(request) == _IOC_NR(HIDIOCGFEATURE(0)) || _IOC_NR(request) == _IOC_NR(HIDIOCSFEATURE(0))) {
        auto* bytes = static_cast<std::uint8_t*>(argument);
        // Copied before the request runs, because a get writes its answer into the same buffer.
        call.sent.assign(bytes, bytes + size);
        calls.push_back(call);
        return FeatureRequest(node, _IOC_NR(request) == _IOC_NR(HIDIOCGFEATURE(0)), size, bytes);
    }
    calls.push_back(call);
    if (request == HIDIOCGRAWINFO) {
        hidraw_devinfo info{};
        info.bustype = node.bustype;
        // The kernel's fields are signed, so an id of 0x8000 or more reads back negative unless
        // cast to 16 unsigned bits.
        info.vendor = static_cast<__s16>(node.vendor);
        info.product = static_cast<__s16>(node.product);
        std::memcpy(argument, &info, sizeof info);
        return 0;
    }
    if (request == HIDIOCGRDESCSIZE) {
        *static_cast<int*>(argument) = static_cast<int>(node.descriptor.size());
        return 0;
    }
    if (request == HIDIOCGRDESC) {
        auto* descriptor = static_cast<hidraw_report_descriptor*>(argument);
        if (descriptor->size > HID_MAX_DESCRIPTOR_SIZE - 1) return -EINVAL;
        const std::size_t n = std::min<std::size_t>(descriptor->size, node.descriptor.size());
        std::copy_n(node.descriptor.begin(), n, descriptor->value);
        return 0;
    }
    return -EINVAL;
}
