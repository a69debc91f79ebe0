// Brings the device-event source into the Qt event loop: a socket notifier on its
// descriptor, or a one-second poll when it has none. Each change of the USB tree is
// reported once through onChange.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <functional>
#include <memory>

#include "platform/DeviceEvents.h"

class DeviceEventPump : public QObject {
public:
    DeviceEventPump(zp::DeviceEventSource& source, std::function<void()> onChange, QObject* parent = nullptr);

private:
    void Drain();

    zp::DeviceEventSource& source_;
    std::function<void()> onChange_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer poll_;
};
