#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"

QRect CMainFrame::MainWindowGeometry(const QRect& screen, std::int32_t hubLevel) {
    const int width = screen.width() - static_cast<int>(0.45 * screen.width());
    const int height = screen.height() - static_cast<int>(0.45 * screen.height());
    // Centred on the screen; cascaded instances stand in a staircase over the top one.
    const std::int64_t offset = 20 * static_cast<std::int64_t>(hubLevel);
    const std::int64_t x = screen.left() + (screen.width() - width) / 2 + offset;
    const std::int64_t y = screen.top() + (screen.height() - height) / 2 + offset;
    auto clamp = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -1000000, 1000000)); };
    return QRect(clamp(x), clamp(y), width, height);
}

void CMainFrame::PlaceMainWindow() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect desktop = screen->geometry();
    const QRect placed = MainWindowGeometry(desktop, app_ ? app_->hubLevel : 0);
    setFixedSize(placed.size());
    // A Wayland client does not place its windows; the compositor does.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) move(placed.topLeft());
    screenWidth = desktop.width();
    screenHeight = desktop.height();
    update();
}
