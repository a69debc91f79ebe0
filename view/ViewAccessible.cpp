/*
 * Builds a fixed tree of nodes over the switch view and tells Qt's accessibility layer what
 * changes in it. The constructor creates the nodes once and hooks itself into the view; queries
 * then answer from those nodes, with the open name box added as a last child. Announcements work
 * by difference: names and states are compared with the copy last told, and events go out only
 * where they differ. Once the view reports its destruction, the nodes remain but the view pointer
 * is empty.
 */
#include "view/ViewAccessible.h"

#include "view/CNameEdit.h"
#include "view/CUSBView.h"

namespace zp::view {
namespace {

// Qt offers a factory objects of other classes too; returning null leaves those to the other
// factories.
QAccessibleInterface* MakeViewAccessible(const QString&, QObject* object) {
    if (auto* view = dynamic_cast<CUSBView*>(object)) return new ViewAccessible(view);
    return nullptr;
}

// The states the elements use, compared one by one: State has no operator for it.
QAccessible::State Changed(const QAccessible::State& a, const QAccessible::State& b) {
    // A default State has all flags clear, so a flag not compared here never counts as changed.
    QAccessible::State c;
    c.disabled = a.disabled != b.disabled;
    c.focusable = a.focusable != b.focusable;
    c.focused = a.focused != b.focused;
    c.selected = a.selected != b.selected;
    c.selectable = a.selectable != b.selectable;
    return c;
}

// Must test the same five flags as Changed, or a difference found there would raise no event.
bool Any(const QAccessible::State& s) { return s.disabled || s.focusable || s.focused || s.selected || s.selectable; }

}  // namespace

ViewAccessible::ViewAccessible(CUSBView* view) : QAccessibleWidget(view, QAccessible::Client), view_(view) {
    using Node = ElementAccessible::Node;
    // Registering gives each node an id in Qt's cache, through which the destructor later deletes
    // it. all_ holds 25 nodes: 4 tiles with 4 slots each, then the box with 4 ports.
    auto make = [&](Node node, std::int32_t pc, std::int32_t index, QAccessibleInterface* parent) {
        auto* e = new ElementAccessible(view, node, pc, index);
        e->setParent(parent);
        QAccessible::registerAccessibleInterface(e);
        all_.push_back(e);
        return e;
    };
    for (std::int32_t pc = 0; pc < 4; ++pc) {
        ElementAccessible* tile = make(Node::Tile, pc, 0, this);
        for (std::int32_t j = 0; j < 4; ++j) tile->addChild(make(Node::Slot, pc, j, tile));
        top_.push_back(tile);
    }
    ElementAccessible* hubBox = make(Node::HubBox, 0, 0, this);
    for (std::int32_t k = 0; k < 4; ++k) hubBox->addChild(make(Node::Port, 0, k, hubBox));
    top_.push_back(hubBox);
    view->accessible = this;
    view->viewGone = [this] { ViewGone(); };
    AnnounceChanges();  // nothing is told yet: this only takes what is shown as told
}

ViewAccessible::~ViewAccessible() {
    // The hooks are cleared only if they still belong to this interface, and not at all after
    // ViewGone has emptied view_.
    if (view_ != nullptr && view_->accessible == this) {
        view_->accessible = nullptr;
        view_->viewGone = nullptr;
    }
    for (ElementAccessible* e : all_) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(e));
}

void ViewAccessible::InstallFactory() {
    // The static's initializer runs on the first call only, so creating further views installs
    // nothing more.
    static const bool installed = [] {
        QAccessible::installFactory(MakeViewAccessible);
        return true;
    }();
    (void)installed;
}

ViewAccessible* ViewAccessible::Of(CUSBView* view) { return view != nullptr ? view->accessible : nullptr; }

void ViewAccessible::ViewGone() {
    view_ = nullptr;
    for (ElementAccessible* e : all_) e->ViewGone();
}

// After the elements, the name box while one is open over a label.
int ViewAccessible::childCount() const {
    const bool edit = view_ != nullptr && view_->renameEdit != nullptr && view_->renameEdit->isVisible();
    return int(top_.size()) + (edit ? 1 : 0);
}

QAccessibleInterface* ViewAccessible::child(int index) const {
    if (index >= 0 && index < int(top_.size())) return top_[std::size_t(index)];
    // With five top nodes the name box is index 5. childCount exceeds that only when view_ and
    // renameEdit are set, which makes the dereference valid.
    if (index == int(top_.size()) && childCount() > index) return QAccessible::queryAccessibleInterface(view_->renameEdit.get());
    return nullptr;
}

int ViewAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (std::size_t i = 0; i < top_.size(); ++i) {
        if (top_[i] == child) return int(i);
    }
    if (childCount() > int(top_.size()) && child != nullptr && child->object() == view_->renameEdit.get()) {
        return int(top_.size());
    }
    return -1;
}

QAccessibleInterface* ViewAccessible::childAt(int x, int y) const {
    // Goes backwards so that the name box, which lies over a label, is found before the tile
    // beneath it.
    for (int i = childCount() - 1; i >= 0; --i) {
        QAccessibleInterface* c = child(i);
        if (c != nullptr && c->rect().contains(x, y)) return c;
    }
    return nullptr;
}

QAccessibleInterface* ViewAccessible::focusChild() const {
    for (ElementAccessible* e : all_) {
        if (e->state().focused) return e;
    }
    return nullptr;
}

QString ViewAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) return QStringLiteral("Switch");
    if (t == QAccessible::Description) return QStringLiteral("The computers on the switch, their devices and the hub box");
    return QAccessibleWidget::text(t);
}

ElementAccessible* ViewAccessible::NodeOf(const ViewElement& element) const {
    // The hub box is passed over because ViewElement has no kind for it.
    for (ElementAccessible* e : all_) {
        if (e->node() != ElementAccessible::Node::HubBox && e->element() == element) return e;
    }
    return nullptr;
}

void ViewAccessible::AnnounceChanges() {
    // Read before the resize, after which told_ is no longer empty.
    const bool first = told_.empty();
    told_.resize(all_.size());
    for (std::size_t i = 0; i < all_.size(); ++i) {
        ElementAccessible* e = all_[i];
        Told now{e->text(QAccessible::Name), e->state()};
        if (!first) {
            if (now.name != told_[i].name) {
                QAccessibleEvent event(e, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&event);
            }
            const QAccessible::State changed = Changed(now.state, told_[i].state);
            if (Any(changed)) {
                // The event carries which flags differ, not their new values; a listener reads
                // those from the node.
                QAccessibleStateChangeEvent event(e, changed);
                QAccessible::updateAccessibility(&event);
            }
        }
        told_[i] = now;
    }
}

void ViewAccessible::AnnounceFocus(const ViewElement& element) {
    if (view_ != nullptr && view_->hasFocus()) {
        // The node that reports itself focused wins; element is used only when none does.
        if (QAccessibleInterface* node = focusChild() != nullptr ? focusChild() : NodeOf(element)) {
            QAccessibleEvent event(node, QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
        }
    }
    // Runs without the view's focus too, so told_ keeps up with the picture.
    AnnounceChanges();
}

}  // namespace zp::view
