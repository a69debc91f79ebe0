// hid::Access on Linux: HID interface paths are /dev/hidrawN nodes.
#pragma once

#include <memory>

#include "platform/hid/Access.h"
#include "platform/hid/linux/DeviceIo.h"

namespace zp::hid {

class HidrawAccess final : public Access {
public:
    HidrawAccess();  // the real kernel
    explicit HidrawAccess(std::shared_ptr<DeviceIo> io) : io_(std::move(io)) {}

    // Opens read/write, close-on-exec, and only a node that answers as a hidraw device.
    Handle Open(std::string_view path) override;

private:
    std::shared_ptr<DeviceIo> io_;
};

}  // namespace zp::hid
