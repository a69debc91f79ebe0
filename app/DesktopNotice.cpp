// A desktop notification: through the tray icon where there is one, otherwise straight
// to the desktop's notification service on the session bus, without waiting for it.
#include "app/CSwitchApp.h"
#include "app/CTrayIcon.h"

#ifdef ZELLPORT_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>
#endif

void CSwitchApp::NotifyDesktop(const std::string& title, const std::string& text) {
    if (notify) {
        notify(title, text);
        return;
    }
    if (tray_) {
        tray_->ShowMessage(title, text);
        return;
    }
#ifdef ZELLPORT_HAVE_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                                       "org.freedesktop.Notifications", "Notify");
    call << QString("USB Zellport") << 0u << QString("zellport") << QString::fromLocal8Bit(title.c_str())
         << QString::fromLocal8Bit(text.c_str()) << QStringList() << QVariantMap() << 5000;
    bus.call(call, QDBus::NoBlock);
#endif
}
