// Maps the pointer and key events of Qt onto the view's gesture handlers: left press,
// movement, left release, right press, left double click, and key presses; the keys
// that stand in for the mouse go to the keyboard path. It sits on
// the view as an event filter, installed by the main frame, so the view's drawing code
// does not depend on what the gestures do.
#pragma once

#include <QObject>

#include <cstdint>

#include "view/KeyboardPath.h"

class CUSBView;
class QMouseEvent;

class ViewGestures : public QObject {
public:
    explicit ViewGestures(CUSBView* view);
    ~ViewGestures() override;

    // The key state of a mouse event as the window messages carry it.
    static std::uint32_t KeyState(const QMouseEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CUSBView* view_;
    zp::view::KeyboardPath keyboard_;
};
