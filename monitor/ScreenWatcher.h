// Follows the primary screen: a change of its size (or of which screen is primary)
// is reported with the new size.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <functional>

class QScreen;

class ScreenWatcher : public QObject {
public:
    ScreenWatcher(std::function<void(int width, int height)> onChange, QObject* parent = nullptr);

private:
    void Follow(QScreen* screen);
    void Report();

    std::function<void(int, int)> onChange_;
    QMetaObject::Connection geometry_;
};
