// Small helpers the guest programs and the usb-redir controller share: bytes as text for
// their logs, and the hidraw node of a HID device found through /sys.
#pragma once

#include <dirent.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

namespace zp::realkernel {

// "02 2b 00".
inline std::string SpacedHex(std::span<const std::uint8_t> bytes) {
    std::string out;
    char two[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(two, sizeof two, "%02x", bytes[i]);
        out += (i ? " " : "") + std::string(two);
    }
    return out;
}

// The /dev node of the hidraw device whose device (the resolved path of
// /sys/class/hidraw/N/device) `matches` accepts; the last one when several do, "" when none.
template <typename Predicate>
std::string HidrawNodeWhose(Predicate matches) {
    std::string found;
    DIR* dir = ::opendir("/sys/class/hidraw");
    if (!dir) return found;
    while (dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        const std::string link = std::string("/sys/class/hidraw/") + e->d_name + "/device";
        char real[PATH_MAX];
        if (::realpath(link.c_str(), real) && matches(static_cast<const char*>(real)))
            found = std::string("/dev/") + e->d_name;
    }
    ::closedir(dir);
    return found;
}

}  // namespace zp::realkernel
