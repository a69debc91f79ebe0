/*
 * Watches USB devices through udev and reduces a burst of waiting events to one yes or no. A null
 * monitor_ marks a failed set-up, and the other methods test it before use.
 */
#include "backends/UdevEventSource.h"

#include <libudev.h>

#include <cstring>
#include <utility>

namespace zp {

UdevEventSource::UdevEventSource(std::function<void()> onEvent) : onEvent_(std::move(onEvent)) {
    udev_ = udev_new();
    if (!udev_) return;
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (monitor_ && udev_monitor_filter_add_match_subsystem_devtype(monitor_, "usb", "usb_device") == 0 &&
        udev_monitor_enable_receiving(monitor_) == 0)
        return;
    // A monitor that could not be filtered or started is dropped; udev_ stays for the destructor
    // to release.
    if (monitor_) udev_monitor_unref(monitor_);
    monitor_ = nullptr;
}

UdevEventSource::~UdevEventSource() {
    if (monitor_) udev_monitor_unref(monitor_);
    if (udev_) udev_unref(udev_);
}

int UdevEventSource::NotifyDescriptor() const { return monitor_ ? udev_monitor_get_fd(monitor_) : -1; }

bool UdevEventSource::ChangePending() {
    if (!monitor_) return false;
    bool changed = false;
    // The monitor's socket is non-blocking: drain what is waiting.
    while (udev_device* device = udev_monitor_receive_device(monitor_)) {
        // Called before the action is examined, so a "change" event still reaches the callback
        // though it leaves changed false.
        if (onEvent_) onEvent_();
        const char* action = udev_device_get_action(device);
        if (action && (std::strcmp(action, "add") == 0 || std::strcmp(action, "remove") == 0 ||
                       std::strcmp(action, "bind") == 0 || std::strcmp(action, "unbind") == 0))
            changed = true;
        udev_device_unref(device);
    }
    return changed;
}

}  // namespace zp
