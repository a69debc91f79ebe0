/*
 * Forwards each call to the kernel and folds errno into the result as a negative number, so that
 * callers test the sign and need not read errno.
 */
#include "platform/hid/linux/SystemDeviceIo.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zp::hid {

int SystemDeviceIo::Open(const char* path, int flags) {
    int fd;
    // A signal may interrupt the open before it completes; it is then repeated, so callers do not
    // see -EINTR.
    do {
        fd = ::open(path, flags);
    } while (fd < 0 && errno == EINTR);
    return fd < 0 ? -errno : fd;
}

int SystemDeviceIo::Ioctl(int fd, unsigned long request, void* argument) {
    int result;
    do {
        result = ::ioctl(fd, request, argument);
    } while (result < 0 && errno == EINTR);
    return result < 0 ? -errno : result;
}

int SystemDeviceIo::Close(int fd) {
    // Not retried on EINTR: on Linux the descriptor is gone either way.
    return ::close(fd) < 0 ? -errno : 0;
}

bool SystemDeviceIo::IsCharacterDevice(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode);
}

}  // namespace zp::hid
