// Stands in for the device-change broadcast: tells the program that this computer's
// USB tree may have changed.
#pragma once

namespace zp {

class DeviceEventSource {
public:
    virtual ~DeviceEventSource() = default;
    // A descriptor that becomes readable when an event may be waiting, or -1 when the
    // source must be polled (call ChangePending from a timer).
    virtual int NotifyDescriptor() const = 0;
    // Consumes what is waiting; true when the USB tree changed since the last call.
    virtual bool ChangePending() = 0;
};

}  // namespace zp
