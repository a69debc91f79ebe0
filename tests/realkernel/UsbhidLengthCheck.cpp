#include "tests/realkernel/UsbhidLengthCheck.h"

#include <fcntl.h>
#include <sys/ioctl.h>  // before linux/hidraw.h, which uses its macros
#include <linux/hidraw.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "tests/realkernel/GuestHelpers.h"

namespace zp::realkernel {
namespace {

std::string HidrawOf(const char* interface) {
    const std::string inside = std::string("/") + interface + "/";
    return HidrawNodeWhose([&inside](const char* real) { return std::strstr(real, inside.c_str()) != nullptr; });
}

std::string Drain(int fd) {
    std::string text;
    char chunk[4096];
    ssize_t n;
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<std::size_t>(n));
    return text;
}

// The wLength of the first class SET_REPORT (21 09) for a feature report in usbmon's
// text, with the setup line; -1 when none went out.
int SetReportLength(const std::string& text, std::string& line) {
    std::istringstream lines(text);
    while (std::getline(lines, line)) {
        const std::size_t at = line.find(" s 21 09 03");
        if (at == std::string::npos) continue;
        // " s 21 09 wValue wIndex wLength"
        std::istringstream fields(line.substr(at));
        std::string s, type, request, value, index, length;
        fields >> s >> type >> request >> value >> index >> length;
        return static_cast<int>(std::strtol(length.c_str(), nullptr, 16));
    }
    line.clear();
    return -1;
}

}  // namespace

void CheckUsbhidLengths(GuestChecks& checks, const char* keyboardInterface) {
    const std::string node = HidrawOf(keyboardInterface);
    const int mon = ::open("/sys/kernel/debug/usb/usbmon/0u", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int fd = node.empty() ? -1 : ::open(node.c_str(), O_RDWR | O_CLOEXEC);
    if (!checks.Expect(mon >= 0 && fd >= 0, "usbhid: keyboard hidraw node and usbmon", "%s, usbmon %s",
                       node.empty() ? "no node" : node.c_str(), mon >= 0 ? "open" : std::strerror(errno))) {
        if (mon >= 0) ::close(mon);
        if (fd >= 0) ::close(fd);
        return;
    }
    // The keyboard declares no feature report: report id 0, as long as the caller makes it.
    for (const unsigned length : {8u, 2u}) {
        Drain(mon);
        std::vector<std::uint8_t> buffer(length, 0);
        for (unsigned i = 1; i < length; ++i) buffer[i] = static_cast<std::uint8_t>(i);
        const int result = ::ioctl(fd, HIDIOCSFEATURE(length), buffer.data());
        const int error = result < 0 ? errno : 0;
        ::usleep(100000);
        std::string line;
        const int wLength = SetReportLength(Drain(mon), line);
        char name[64];
        std::snprintf(name, sizeof name, "usbhid: HIDIOCSFEATURE(%u) for report id 0", length);
        // Without a report id usbhid leaves the id byte out; the rest goes out whole.
        checks.Expect(wLength == static_cast<int>(length) - 1, name,
                      "SET_REPORT wLength %d on the bus (ioctl %d%s%s); usbmon:%s", wLength, result,
                      error ? " " : "", error ? strerrorname_np(error) : "", line.c_str());
    }
    ::close(fd);
    ::close(mon);
}

}  // namespace zp::realkernel
