#include "view/ViewGestures.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "view/CUSBView.h"
#include "view/KeyState.h"
#include "view/ViewAccessible.h"

using namespace zp::view;

ViewGestures::ViewGestures(CUSBView* view) : QObject(view), view_(view), keyboard_(view) {
    // The view takes the keyboard focus like any control: every gesture has keys.
    view->setFocusPolicy(Qt::StrongFocus);
    view->keyboard = &keyboard_;
    // Assistive technology hears of the focus mark and of every change the picture shows.
    ViewAccessible::InstallFactory();
    keyboard_.focusMoved = [view](const ViewElement& element) {
        if (ViewAccessible* accessible = ViewAccessible::Of(view)) accessible->AnnounceFocus(element);
    };
    view->shownChanged = [view] {
        if (ViewAccessible* accessible = ViewAccessible::Of(view)) accessible->AnnounceChanges();
    };
    view->setMouseTracking(true);  // movement without a button is hover
    view->installEventFilter(this);
}

// Gone only with the view, whose destructor has let go of the keyboard path already.
ViewGestures::~ViewGestures() = default;

std::uint32_t ViewGestures::KeyState(const QMouseEvent& event) {
    std::uint32_t flags = 0;
    const Qt::MouseButtons buttons = event.buttons();
    if (buttons & Qt::LeftButton) flags |= kMkLButton;
    if (buttons & Qt::RightButton) flags |= kMkRButton;
    if (buttons & Qt::MiddleButton) flags |= kMkMButton;
    if (event.modifiers() & Qt::ShiftModifier) flags |= kMkShift;
    if (event.modifiers() & Qt::ControlModifier) flags |= kMkControl;
    return flags;
}

bool ViewGestures::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                view_->OnLButtonDown(KeyState(*mouse), mouse->position().toPoint());
            } else if (mouse->button() == Qt::RightButton) {
                view_->OnRButtonDown(KeyState(*mouse), mouse->position().toPoint());
            }
            return true;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            view_->OnMouseMove(KeyState(*mouse), mouse->position().toPoint());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) view_->OnLButtonUp(KeyState(*mouse), mouse->position().toPoint());
            return true;
        }
        // A quick second right click is a right double click, which the view ignores,
        // as the window messages have it.
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                view_->OnLButtonDblClk(KeyState(*mouse), mouse->position().toPoint());
            }
            return true;
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (keyboard_.OnKey(*key)) return true;
            if (key->key() != Qt::Key_Escape) return false;
            view_->OnKeyDown(kVkEscape);
            return true;
        }
        case QEvent::FocusIn:
            keyboard_.OnFocusChange();
            if (ViewAccessible* accessible = ViewAccessible::Of(view_)) accessible->AnnounceFocus(keyboard_.focused());
            return false;
        case QEvent::FocusOut:
            keyboard_.OnFocusChange();
            if (ViewAccessible* accessible = ViewAccessible::Of(view_)) accessible->AnnounceChanges();
            return false;
        default:
            return false;
    }
}
