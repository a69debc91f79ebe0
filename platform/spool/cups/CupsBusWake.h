// The print server's push: cupsd's D-Bus notifier (a subscription whose recipient is
// dbus://) sends a signal on the system bus for every event of that subscription. This
// is a private connection to the system bus that hears those signals, so that the
// spooler thread sleeps until the server has news instead of asking it on a timer.
// The signals only wake; what happened is still read from the pull subscription, so a
// forged or foreign signal costs one request and nothing else.
#pragma once

#include <memory>

struct DBusConnection;

namespace zp::spool::cups {

class CupsBusWake {
public:
    // None when there is no system bus (DBUS_SYSTEM_BUS_ADDRESS, or the usual socket)
    // or it does not answer within a short wait.
    static std::unique_ptr<CupsBusWake> Open();
    ~CupsBusWake();
    CupsBusWake(const CupsBusWake&) = delete;
    CupsBusWake& operator=(const CupsBusWake&) = delete;

    // Readable when a signal may have come.
    int fd() const { return fd_; }
    // Reads what came: true when a notifier's signal was among it. Never blocks.
    bool TakeSignals();
    // False once the bus has gone; nothing will wake the descriptor again.
    bool Connected() const;

private:
    CupsBusWake(DBusConnection* connection, int fd) : connection_(connection), fd_(fd) {}
    DBusConnection* connection_;
    int fd_;
};

}  // namespace zp::spool::cups
