/*
 * Answers a screen reader's questions about one node of the switch picture by reading the document
 * through the view at each call, so nothing has to be updated when the model changes. Most answers
 * turn the node into a ViewElement, the keyboard path's way of naming it, and look up its
 * rectangle, name, focus or actions with that. The hub box has no such element and is handled
 * apart. Once the view is gone, the node reports itself invalid and answers with empty values.
 */
#include "view/ElementAccessible.h"

#include <QTimer>
#include <QWindow>

#include "model/CUSBDoc.h"
#include "view/CUSBView.h"
#include "view/KeyboardPath.h"

namespace zp::view {

ElementAccessible::ElementAccessible(CUSBView* view, Node node, std::int32_t pc, std::int32_t index)
    : view_(view), node_(node), pc_(pc), index_(index) {}

// The hub box falls through to tile 0 only so that something is returned; callers must test for
// Node::HubBox before they rely on the result.
ViewElement ElementAccessible::element() const {
    switch (node_) {
        case Node::Tile: return TileElement(pc_);
        case Node::Slot: return SlotElement(pc_, index_);
        case Node::Port: return PortElement(index_);
        case Node::HubBox: break;
    }
    return TileElement(0);
}

bool ElementAccessible::isValid() const { return view_ != nullptr && view_->GetDocument() != nullptr; }

QWindow* ElementAccessible::window() const { return view_ != nullptr ? view_->window()->windowHandle() : nullptr; }

// An index outside 0 to childCount() - 1 gives null.
QAccessibleInterface* ElementAccessible::child(int index) const {
    return index >= 0 && index < childCount() ? children_[std::size_t(index)] : nullptr;
}

int ElementAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i] == child) return int(i);
    }
    return -1;
}

// Looks at direct children only. x and y are screen coordinates, the same as those rect() returns.
QAccessibleInterface* ElementAccessible::childAt(int x, int y) const {
    for (ElementAccessible* c : children_) {
        if (c->rect().contains(x, y)) return c;
    }
    return nullptr;
}

// Converts the model's client rectangle to screen coordinates. Left 10, top 20, right 110, bottom
// 70 gives a size of 100 by 50 at the mapped corner; an empty or reversed rectangle gives an empty
// QRect.
QRect ElementAccessible::rect() const {
    const CUSBDoc* doc = view_ != nullptr ? view_->GetDocument() : nullptr;
    if (doc == nullptr) return QRect();
    const Rect r = node_ == Node::HubBox ? doc->hubBox.boxRect : ElementRect(*doc, element());
    if (r.right <= r.left || r.bottom <= r.top) return QRect();
    return QRect(view_->mapToGlobal(QPoint(r.left, r.top)), QSize(r.right - r.left, r.bottom - r.top));
}

// Only Name and Description are answered; the latter just for a slot or port that shows a device.
QString ElementAccessible::text(QAccessible::Text t) const {
    const CUSBDoc* doc = view_ != nullptr ? view_->GetDocument() : nullptr;
    if (doc == nullptr) return {};
    if (t == QAccessible::Name) {
        if (node_ == Node::HubBox) return QStringLiteral("Hub box");
        return QString::fromStdString(ElementName(*doc, element()));
    }
    // The device's own name, as its computer's system gives it, where one is known.
    if (t == QAccessible::Description && ShowsDevice(*doc, element())) {
        if (node_ == Node::Slot) return QString::fromStdString(std::string(doc->pcs[pc_].slots[index_].deviceName.view()));
        if (node_ == Node::Port) return QString::fromStdString(std::string(doc->hubBox.ports[index_].deviceName.view()));
    }
    return {};
}

QAccessible::Role ElementAccessible::role() const {
    return node_ == Node::Tile || node_ == Node::HubBox ? QAccessible::Grouping : QAccessible::ListItem;
}

// Availability comes from the document, focus and selection from the keyboard path. Without a
// keyboard path only the first part is filled in.
QAccessible::State ElementAccessible::state() const {
    QAccessible::State s;
    const CUSBDoc* doc = view_ != nullptr ? view_->GetDocument() : nullptr;
    if (doc == nullptr) return s;
    KeyboardPath* keys = view_->keyboard;
    const bool hasFocus = view_->hasFocus() && keys != nullptr;
    switch (node_) {
        case Node::Tile:
            s.focusable = true;
            s.disabled = doc->pcs[pc_].connected == 0;
            break;
        case Node::Slot:
        case Node::Port:
            // An empty port can still take the focus, an empty slot cannot; both are disabled and
            // not selectable.
            s.focusable = node_ == Node::Port || ShowsDevice(*doc, element());
            s.disabled = !ShowsDevice(*doc, element());
            s.selectable = !s.disabled;
            break;
        case Node::HubBox:
            break;
    }
    if (keys == nullptr) return s;
    if (keys->carrying()) {
        // The device in hand is the selected one; the focus is on where it would go.
        s.selected = node_ != Node::HubBox && node_ != Node::Tile && keys->carriedElement() == element();
        // The target is either the hub box value or a computer's index: with target 2, only the
        // tile whose pc_ is 2 has the focus.
        const bool target = keys->target() == KeyboardPath::kHubBoxTarget ? node_ == Node::HubBox
                                                                           : node_ == Node::Tile && pc_ == keys->target();
        s.focused = hasFocus && target;
    } else {
        // The hub box is ruled out first, since element() gives it tile 0 and it would otherwise
        // claim that tile's focus.
        s.focused = hasFocus && node_ != Node::HubBox && keys->focused() == element();
    }
    return s;
}

// The cast matters: the action interface is the second base, so its address can differ from this,
// and a void pointer carries no type to correct it later.
void* ElementAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList ElementAccessible::actionNames() const {
    QStringList names;
    if (view_ == nullptr || view_->keyboard == nullptr || node_ == Node::HubBox) return names;
    for (const ElementAction& action : view_->keyboard->Actions(element())) names << action.name;
    return names;
}

// Run from the event loop, not inside the reader's call: a move may ask a question.
void ElementAccessible::doAction(const QString& actionName) {
    if (view_ == nullptr || view_->keyboard == nullptr || node_ == Node::HubBox) return;
    for (ElementAction& action : view_->keyboard->Actions(element())) {
        // Names are matched against a fresh list, so an action no longer offered does nothing.
        if (action.name == actionName) {
            // The view is the timer's context object, so the action is dropped if the view is
            // destroyed before it runs.
            QTimer::singleShot(0, view_, std::move(action.run));
            return;
        }
    }
}

QStringList ElementAccessible::keyBindingsForAction(const QString&) const { return {}; }

}  // namespace zp::view
