/*
 * Calls back with the primary screen's width and height when its geometry or the primary screen
 * itself changes; construction only connects and reports nothing.
 */
#include "monitor/ScreenWatcher.h"

#include <QGuiApplication>
#include <QScreen>

ScreenWatcher::ScreenWatcher(std::function<void(int, int)> onChange, QObject* parent)
    : QObject(parent), onChange_(std::move(onChange)) {
    Follow(QGuiApplication::primaryScreen());
    QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this](QScreen* screen) {
        Follow(screen);
        Report();
    });
}

void ScreenWatcher::Follow(QScreen* screen) {
    // The former screen's connection goes first, or its later changes would still trigger reports.
    // With no screen, none replaces it until the primary changes again.
    QObject::disconnect(geometry_);
    if (screen == nullptr) return;
    geometry_ = QObject::connect(screen, &QScreen::geometryChanged, this, [this] { Report(); });
}

void ScreenWatcher::Report() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || !onChange_) return;
    const QRect geometry = screen->geometry();
    onChange_(geometry.width(), geometry.height());
}
