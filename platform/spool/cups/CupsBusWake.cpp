#include "platform/spool/cups/CupsBusWake.h"

#include <dbus/dbus.h>

#include <cstdlib>
#include <string>

namespace zp::spool::cups {
namespace {

constexpr const char* kNotifierInterface = "org.cups.cupsd.Notifier";
// Each call to the bus itself waits this long at most: a stopped bus must not hold the
// spooler thread.
constexpr int kBusCallMs = 500;
// What the bus may have queued for us at once; the notifier's signals are small.
constexpr long kMaxReceivedBytes = 1 << 20;

std::string SystemBusAddress() {
    const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    return address && *address ? address : "unix:path=/run/dbus/system_bus_socket";
}

bool CallBus(DBusConnection* connection, const char* method, const char* argument) {
    DBusMessage* call = dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                     "org.freedesktop.DBus", method);
    if (!call) return false;
    if (argument) dbus_message_append_args(call, DBUS_TYPE_STRING, &argument, DBUS_TYPE_INVALID);
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection, call, kBusCallMs, &error);
    dbus_message_unref(call);
    if (reply) dbus_message_unref(reply);
    dbus_error_free(&error);
    return reply != nullptr;
}

}  // namespace

std::unique_ptr<CupsBusWake> CupsBusWake::Open() {
    dbus_threads_init_default();
    DBusError error;
    dbus_error_init(&error);
    // Private, and registered by hand with a short wait: libcups' and Qt's connections
    // are none of ours, and the library's own registration waits 25 s on a stopped bus.
    DBusConnection* connection = dbus_connection_open_private(SystemBusAddress().c_str(), &error);
    dbus_error_free(&error);
    if (!connection) return nullptr;
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    dbus_connection_set_max_received_size(connection, kMaxReceivedBytes);
    const std::string rule = std::string("type='signal',interface='") + kNotifierInterface + "'";
    int fd = -1;
    if (!CallBus(connection, "Hello", nullptr) || !CallBus(connection, "AddMatch", rule.c_str()) ||
        !dbus_connection_get_unix_fd(connection, &fd)) {
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
        return nullptr;
    }
    return std::unique_ptr<CupsBusWake>(new CupsBusWake(connection, fd));
}

CupsBusWake::~CupsBusWake() {
    dbus_connection_close(connection_);
    dbus_connection_unref(connection_);
}

bool CupsBusWake::TakeSignals() {
    dbus_connection_read_write(connection_, 0);
    bool woken = false;
    // Everything read is taken now: what stays queued would not make the descriptor
    // readable again.
    while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
        if (dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_SIGNAL &&
            dbus_message_has_interface(message, kNotifierInterface))
            woken = true;
        dbus_message_unref(message);
    }
    return woken;
}

bool CupsBusWake::Connected() const { return dbus_connection_get_is_connected(connection_); }

}  // namespace zp::spool::cups
