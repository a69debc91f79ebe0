// Device-change events of the Linux USB tree: a udev monitor on subsystem "usb".
#pragma once

#include "platform/DeviceEvents.h"

struct udev;
struct udev_monitor;

namespace zp {

class UdevEventSource : public DeviceEventSource {
public:
    UdevEventSource();
    ~UdevEventSource() override;
    UdevEventSource(const UdevEventSource&) = delete;
    UdevEventSource& operator=(const UdevEventSource&) = delete;

    // -1 when no monitor could be set up (no udev, e.g. in a container): then poll.
    int NotifyDescriptor() const override;
    bool ChangePending() override;

private:
    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
};

}  // namespace zp
