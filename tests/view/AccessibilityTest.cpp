// The switch view as assistive technology sees it, on a program instance of a simulated
// computer: one node per tile, device square, hub box and port, named from the model,
// with the keyboard's actions. (That changes are announced is seen on the real AT-SPI
// stack, reader_under_x.sh: the offscreen platform has no accessibility to tell.)
#include <QAccessible>
#include <QApplication>
#include <QTest>

#include "tests/view/RecordedComputerFixture.h"
#include "view/ViewAccessible.h"

namespace {

// Tests call Start first, since root is null until then. Qt's accessibility cache owns the
// interfaces handed out here, so no test deletes them.
class Accessibility : public RecordedComputerFixture {
protected:
    void Start() {
        ASSERT_NO_FATAL_FAILURE(StartRecordedComputerOne());
        root = QAccessible::queryAccessibleInterface(view);
        ASSERT_NE(root, nullptr);
    }
    // Looks the node up afresh from root on each call. A negative child asks for the top-level
    // node itself: Node(4) is the hub box, Node(4, 0) its first port. A missing top-level node
    // comes back as null before its child is asked for.
    QAccessibleInterface* Node(int top, int child = -1) const {
        QAccessibleInterface* n = root->child(top);
        return child < 0 || n == nullptr ? n : n->child(child);
    }
    QStringList Actions(QAccessibleInterface* node) const { return node->actionInterface()->actionNames(); }
    QAccessibleInterface* root = nullptr;
};

TEST_F(Accessibility, TheTreeNamesTilesDevicesAndPorts) {
    Start();
    ASSERT_EQ(root->childCount(), 5) << "four tiles and the hub box";
    EXPECT_EQ(root->text(QAccessible::Name), "Switch");
    struct Expected {
        int top, child;
        QAccessible::Role role;
        const char* name;
        bool disabled;
    };
    // A child of -1 marks a row about the top-level node itself; otherwise the row is about that
    // child of it.
    const Expected table[] = {
        {0, -1, QAccessible::Grouping, "HOST PC, connected", false},
        {1, -1, QAccessible::Grouping, "PC 2, connected", false},
        {1, 0, QAccessible::ListItem, "Port 1, empty", true},
        {4, -1, QAccessible::Grouping, "Hub box", false},
        {4, 0, QAccessible::ListItem, "Scanner in the hub box, Port 1", false},
        {4, 1, QAccessible::ListItem, "Port 2, empty", true},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.name);
        QAccessibleInterface* node = Node(e.top, e.child);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->role(), e.role);
        EXPECT_EQ(node->text(QAccessible::Name), e.name);
        EXPECT_EQ(bool(node->state().disabled), e.disabled);
        // Walks the link back up as well: the parent must be the node it was reached through, and
        // must give it the same index.
        EXPECT_EQ(node->parent(), e.child < 0 ? root : Node(e.top));
        EXPECT_EQ(node->parent()->indexOfChild(node), e.child < 0 ? e.top : e.child);
    }
    EXPECT_EQ(Node(4, 0)->text(QAccessible::Description).toStdString(),
              app->document()->hubBox.ports[0].deviceName.str());
    // Hit testing goes down one level per call. The centre of the port gives the hub box when root
    // is asked, and the port only when the hub box is asked.
    const QRect port = Node(4, 0)->rect();
    EXPECT_EQ(root->childAt(port.center().x(), port.center().y()), Node(4));
    EXPECT_EQ(Node(4)->childAt(port.center().x(), port.center().y()), Node(4, 0));
}

TEST_F(Accessibility, AnActionMovesTheDeviceAsTheDrag) {
    Start();
    // This pointer is kept across the move on purpose. The node stands for the port and not for
    // the device in it, so afterwards the same interface reads as an empty port.
    QAccessibleInterface* scanner = Node(4, 0);
    EXPECT_EQ(Actions(scanner), (QStringList{"Move to HOST PC", "Move to PC 2", "Move to PC 3", "Move to PC 4"}));
    scanner->actionInterface()->doAction("Move to PC 3");
    EXPECT_TRUE(recorder->sent.empty()) << "the action runs from the event loop, not in the reader's call";
    // Lets the event loop run for 20 ms so that the queued action is carried out before the
    // reports are compared.
    QTest::qWait(20);
    EXPECT_EQ(recorder->sent, (std::vector<SentReport>{{27, 3}, {26, 0x67}}));
    EXPECT_EQ(Node(2, 0)->text(QAccessible::Name), "Scanner, owned by PC 3");
    EXPECT_FALSE(Node(2, 0)->state().disabled);
    EXPECT_EQ(scanner->text(QAccessible::Name), "Port 1, empty");

    // The mark by its action; an unknown action does nothing.
    recorder->sent.clear();
    // Both actions are queued before the loop runs again, so the single report expected below also
    // shows that the unknown name sent nothing.
    Node(2, 0)->actionInterface()->doAction("Set R mark");
    Node(2, 0)->actionInterface()->doAction("Fly away");
    QTest::qWait(20);
    EXPECT_EQ(recorder->sent, (std::vector<SentReport>{{26, 0x77}}));
    EXPECT_EQ(Node(2, 0)->text(QAccessible::Name), "Scanner, owned by PC 3, R mark set");
}

TEST_F(Accessibility, TheFocusMarkIsTheFocusedNodeAndTheCarriedDeviceTheSelectedOne) {
    Start();
    app->mainFrame()->show();
    app->mainFrame()->activateWindow();
    view->setFocus();
    // The focused state can only be checked in an active window, and some platforms never give
    // one, so the test is skipped there.
    if (!QTest::qWaitForWindowActive(app->mainFrame()) || !view->hasFocus()) GTEST_SKIP() << "no window focus here";
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_TRUE(Node(1)->state().focused);
    EXPECT_FALSE(Node(0)->state().focused);
    EXPECT_EQ(root->focusChild(), Node(1));

    for (int i = 0; i < 3; ++i) QTest::keyClick(view, Qt::Key_Tab);  // the hub box's first port
    QTest::keyClick(view, Qt::Key_Space);
    // With a device in hand, the digit moves only the focus mark, here to PC 2 at index 1, while
    // the selected state stays on the port the device came from. Escape then clears the selection
    // and takes the mark back to that port, with no report sent at any point.
    QTest::keyClick(view, Qt::Key_2);
    EXPECT_TRUE(Node(4, 0)->state().selected) << "the scanner in hand";
    EXPECT_TRUE(Node(1)->state().focused) << "where it would go";
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(Node(4, 0)->state().selected);
    EXPECT_TRUE(Node(4, 0)->state().focused);
    EXPECT_TRUE(recorder->sent.empty());
}

}  // namespace
