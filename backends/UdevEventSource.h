// Device-change events of the Linux USB tree: a udev monitor on subsystem "usb".
#pragma once

#include <functional>

#include "platform/DeviceEvents.h"

struct udev;
struct udev_monitor;

namespace zp {

class UdevEventSource : public DeviceEventSource {
public:
    // onEvent runs for every event taken off the monitor, whatever its action: what the
    // USB backends kept of the tree is then no longer to be trusted.
    explicit UdevEventSource(std::function<void()> onEvent = {});
    ~UdevEventSource() override;
    UdevEventSource(const UdevEventSource&) = delete;
    UdevEventSource& operator=(const UdevEventSource&) = delete;

    // -1 when no monitor could be set up (no udev, e.g. in a container): then poll.
    int NotifyDescriptor() const override;
    bool ChangePending() override;

private:
    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    std::function<void()> onEvent_;
};

}  // namespace zp
