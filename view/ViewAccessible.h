// The switch view for assistive technology: four computer tiles, each with its four
// device squares, and the hub box with its four ports. The element interfaces live as
// long as the view's; what changes is announced once the event loop turns after a
// repaint was asked for, so every change the picture shows is also told.
#pragma once

#include <QAccessibleWidget>
#include <QPointer>

#include <array>
#include <vector>

#include "view/ElementAccessible.h"

class CUSBView;

namespace zp::view {

class ViewAccessible : public QAccessibleWidget {
public:
    explicit ViewAccessible(CUSBView* view);
    ~ViewAccessible() override;

    // Lets Qt make one for every switch view; once per process.
    static void InstallFactory();
    // The view's interface if assistive technology (or a test) asked for it; else none.
    static ViewAccessible* Of(CUSBView* view);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text t) const override;

    // The node the keyboard's element is, or none.
    ElementAccessible* NodeOf(const ViewElement& element) const;
    // Names and states compared with what was last told; each that changed is announced.
    void AnnounceChanges();
    // The focus mark moved onto element (announced only while the view has the focus).
    void AnnounceFocus(const ViewElement& element);
    // The view's own destructor has run: nothing here may reach it any more.
    void ViewGone();

private:
    struct Told {
        QString name;
        QAccessible::State state;
    };

    QPointer<CUSBView> view_;  // empty once the view is gone
    std::vector<ElementAccessible*> top_;  // the four tiles, then the hub box
    std::vector<ElementAccessible*> all_;  // every node, for the announcements
    std::vector<Told> told_;
};

}  // namespace zp::view
