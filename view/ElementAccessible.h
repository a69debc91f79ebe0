// What assistive technology sees of one element of the switch picture: a computer's
// tile, a device square in it, the hub box or one of its ports. Names and states come
// from the model as it stands at each question; the actions are the keyboard path's.
#pragma once

#include <QAccessibleInterface>
#include <QPointer>

#include <cstdint>

#include "view/CUSBView.h"
#include "view/ViewElement.h"

class CUSBView;

namespace zp::view {

class ElementAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    enum class Node { Tile, Slot, HubBox, Port };

    ElementAccessible(CUSBView* view, Node node, std::int32_t pc, std::int32_t index);

    Node node() const { return node_; }
    // The keyboard's element for this node; the hub box has none of its own.
    ViewElement element() const;
    void addChild(ElementAccessible* child) { children_.push_back(child); }
    void setParent(QAccessibleInterface* parent) { parent_ = parent; }
    void ViewGone() { view_ = nullptr; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override { return parent_; }
    QAccessibleInterface* child(int index) const override;
    int childCount() const override { return int(children_.size()); }
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    QString localizedActionName(const QString& name) const override { return name; }
    QString localizedActionDescription(const QString& name) const override { return name; }
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QPointer<CUSBView> view_;  // empty once the view is gone
    Node node_;
    std::int32_t pc_;
    std::int32_t index_;
    QAccessibleInterface* parent_ = nullptr;
    std::vector<ElementAccessible*> children_;
};

}  // namespace zp::view
