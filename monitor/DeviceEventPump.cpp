/*
 * Waits on the source's descriptor, or asks every 1000 ms when the descriptor is negative. Both
 * routes end in Drain, which calls onChange_ at most once per wake-up.
 */
#include "monitor/DeviceEventPump.h"

namespace {
constexpr int kPollPeriodMs = 1000;
}

DeviceEventPump::DeviceEventPump(zp::DeviceEventSource& source, std::function<void()> onChange, QObject* parent)
    : QObject(parent), source_(source), onChange_(std::move(onChange)) {
    const int descriptor = source_.NotifyDescriptor();
    if (descriptor >= 0) {
        notifier_ = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Drain(); });
    } else {
        poll_.setInterval(kPollPeriodMs);
        QObject::connect(&poll_, &QTimer::timeout, this, [this] { Drain(); });
        poll_.start();
    }
}

void DeviceEventPump::Drain() {
    // The source is asked first, even when no callback is set.
    if (source_.ChangePending() && onChange_) onChange_();
}
