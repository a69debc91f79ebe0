// Every gesture from the keyboard, on a program instance of a simulated computer: the
// keys drive the same handlers as the mouse, so the switch sees the same writes.
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "model/SwitchValues.h"
#include "tests/view/RecordedComputerFixture.h"
#include "view/CNameEdit.h"
#include "view/KeyboardPath.h"

namespace {

using zp::view::PortElement;
using zp::view::SlotElement;
using zp::view::TileElement;
using zp::view::ViewElement;
using zp::view::ElementName;

class Keyboard : public RecordedComputerFixture {
protected:
    // Takes the keyboard path from the started view and answers Yes to message boxes while keeping
    // their text. The setUp function runs after the scanner is plugged in and before the computer
    // starts.
    void StartComputerOne(const std::function<void()>& setUp = {}) {
        ASSERT_NO_FATAL_FAILURE(StartRecordedComputerOne(setUp));
        ASSERT_NE(view->keyboard, nullptr);
        keys = view->keyboard;
        app->messageBox = [this](QWidget*, const std::string& text, const std::string&, std::uint32_t) {
            messages.push_back(text);
            return zp::ui::kResultYes;
        };
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(view, key, modifiers); }
    // Tabs until the focus mark is on element; fails after a full round.
    void TabTo(const ViewElement& element) {
        // Four tiles, sixteen slots and four ports make 24 stops at most, so 40 presses cover a
        // full round and still end if the element is never reached.
        for (int i = 0; i < 40 && !(keys->focused() == element); ++i) Press(Qt::Key_Tab);
        ASSERT_TRUE(keys->focused() == element);
    }
    // Nothing is in hand by either route: the mouse's drag fields are clear, the keyboard carries
    // nothing, and the timer that a carry stops is running again.
    void ExpectIdle() {
        EXPECT_EQ(view->dragArmed, 0);
        EXPECT_EQ(view->dragging, 0);
        EXPECT_EQ(view->dragSlot, nullptr);
        EXPECT_EQ(view->dragPort, nullptr);
        EXPECT_FALSE(keys->carrying());
        EXPECT_TRUE(app->mainFrame()->TimerRunning());
    }

    std::vector<std::string> messages;
    zp::view::KeyboardPath* keys = nullptr;
};

TEST_F(Keyboard, TabWalksTilesTheirDevicesAndThePortsBothWays) {
    StartComputerOne([this] {
        Plug("2", "storage");
        // Index 1 is port 2. In 0x46 the 0x40 part names computer 2 as the owner, as in the
        // scanner's 0x47.
        SetPort(1, 2, 0x46);  // given to computer 2
    });
    ASSERT_EQ(doc->pcs[1].slots[1].state, 1);
    // A tile is followed by its occupied slots, and empty slots are passed over, while ports are
    // stops even when empty. The device on port index 1 appears in slot index 1 of its owner.
    const std::vector<ViewElement> order = {TileElement(0), TileElement(1), SlotElement(1, 1), TileElement(2),
                                            TileElement(3), PortElement(0), PortElement(1), PortElement(2),
                                            PortElement(3)};
    EXPECT_TRUE(keys->focused() == order[0]);
    for (std::size_t i = 1; i <= order.size(); ++i) {
        Press(Qt::Key_Tab);
        // The ninth Tab gives 9 % 9 = 0, back on the first tile.
        EXPECT_TRUE(keys->focused() == order[i % order.size()]) << "after " << i << " tabs";
        EXPECT_EQ(view->focusMark(), zp::view::ElementRect(*doc, order[i % order.size()]));
    }
    Press(Qt::Key_Backtab);
    EXPECT_TRUE(keys->focused() == order.back()) << "Shift+Tab wraps back";
    Press(Qt::Key_Left);
    EXPECT_TRUE(keys->focused() == order[order.size() - 2]);
    Press(Qt::Key_Down);
    EXPECT_TRUE(keys->focused() == order.back());
    // Moving the focus must not write to the switch.
    EXPECT_TRUE(recorder->sent.empty());
}

TEST_F(Keyboard, TheScannerGoesToComputerThreeGetsItsMarkAndComesBack) {
    StartComputerOne();
    TabTo(PortElement(0));
    // Space picks the device up and fills the same dragPort field that a mouse drag uses.
    Press(Qt::Key_Space);
    EXPECT_TRUE(keys->carrying());
    EXPECT_EQ(view->dragPort, &doc->hubBox.ports[0]);
    EXPECT_FALSE(app->mainFrame()->TimerRunning()) << "stopped while the device is in hand";
    // The digit only chooses the target; the reports go out when Return drops the device.
    Press(Qt::Key_3);
    EXPECT_EQ(view->focusMark(), doc->pcs[2].frameRect) << "the mark shows the chosen computer";
    Press(Qt::Key_Return);
    EXPECT_EQ(recorder->sent, (std::vector<SentReport>{{27, 3}, {26, 0x67}})) << "as the mouse's drop";
    EXPECT_EQ(SwitchedTo(0), 3);
    EXPECT_EQ(doc->pcs[2].slots[0].pictureKey, "BScanner");
    EXPECT_TRUE(keys->focused() == SlotElement(2, 0)) << "the focus follows the device";
    EXPECT_EQ(ElementName(*doc, SlotElement(2, 0)), "Scanner, owned by PC 3");
    EXPECT_EQ(ElementName(*doc, PortElement(0)), "Port 1, empty");
    ExpectIdle();

    // R twice: the mark on, as the right click, and off again.
    recorder->sent.clear();
    Press(Qt::Key_R);
    // The mark adds 0x10 to the port's value: 0x67 becomes 0x77, and the second R takes it off
    // again.
    EXPECT_EQ(DeviceValue(0), 0x77u);
    EXPECT_EQ(doc->pcs[2].slots[0].pictureKey, "RScanner");
    EXPECT_EQ(ElementName(*doc, SlotElement(2, 0)), "Scanner, owned by PC 3, R mark set");
    Press(Qt::Key_R);
    EXPECT_EQ(recorder->sent, (std::vector<SentReport>{{26, 0x77}, {26, 0x67}}));

    // Back into the hub box: the arrows go round the computers to the hub box.
    recorder->sent.clear();
    Press(Qt::Key_Space);
    ASSERT_TRUE(keys->carrying());
    // From computer 3 the first step goes to computer 4 and the second to the hub box.
    Press(Qt::Key_Right);
    Press(Qt::Key_Right);
    EXPECT_EQ(keys->target(), zp::view::KeyboardPath::kHubBoxTarget);
    EXPECT_EQ(view->focusMark(), doc->hubBox.boxRect);
    // Enter is the keypad's key and Return the main one; both drop the device.
    Press(Qt::Key_Enter);
    // The owner part 0x60 goes and the kind 7 stays, so 0x67 becomes 0x07. No report 27 is sent
    // for a release.
    EXPECT_EQ(recorder->sent, (std::vector<SentReport>{{26, 0x07}})) << "only the cleared owner";
    EXPECT_EQ(doc->hubBox.ports[0].state, 1);
    EXPECT_TRUE(keys->focused() == PortElement(0));
    EXPECT_EQ(ElementName(*doc, PortElement(0)), "Scanner in the hub box, Port 1");
    EXPECT_EQ(ElementName(*doc, TileElement(1)), "PC 2, connected");
    ExpectIdle();
}

TEST_F(Keyboard, EscapeAndTargetsThatChangeNothing) {
    StartComputerOne();
    // Grabbing paints the view, so the surface is up to date before it is copied. The deep copy
    // keeps later drawing out of the reference picture.
    view->grab();
    const QImage before = view->surface().copy();
    TabTo(PortElement(0));
    Press(Qt::Key_Space);
    Press(Qt::Key_2);
    EXPECT_NE(view->surface(), before) << "the picture is carried over the target";
    Press(Qt::Key_Escape);
    ExpectIdle();
    view->grab();
    EXPECT_EQ(view->surface(), before);
    EXPECT_TRUE(keys->focused() == PortElement(0));

    // The hub box's own device dropped into the hub box; an empty port; a tile.
    Press(Qt::Key_Space);
    Press(Qt::Key_Return);
    ExpectIdle();
    // Neither element holds a device, so Space has nothing to pick up and R has nothing to mark.
    for (const ViewElement& element : {PortElement(1), TileElement(2)}) {
        keys->SetFocus(element);
        Press(Qt::Key_Space);
        Press(Qt::Key_R);
        ExpectIdle();
    }
    EXPECT_TRUE(recorder->sent.empty());
    EXPECT_EQ(doc->hubBox.ports[0].state, 1);
}

TEST_F(Keyboard, EnterOnTheDefaultPrinterCandidateMakesItTheDefault) {
    StartComputerOne([this] {
        Plug("2", "printer");
        Plug("3", "printer-inkjet");
    });
    ASSERT_EQ(doc->hubBox.ports[1].pictureKey, "BPrinter");
    ASSERT_EQ(app->mainFrame()->defaultPrinterPortActive, 0) << "two printers: none is the default yet";
    keys->SetFocus(PortElement(1));
    // On a printer that could become the default, Return acts at once instead of picking the
    // device up.
    Press(Qt::Key_Return);
    EXPECT_FALSE(keys->carrying());
    EXPECT_EQ(recorder->sent, (std::vector<SentReport>{{26 + 16, SwitchValues::kDefaultPrinterValue}}));
    EXPECT_EQ(app->mainFrame()->defaultPrinterPort, 1);
}

TEST_F(Keyboard, F2RenamesTheFocusedComputerAndTheFocusComesBack) {
    StartComputerOne();
    keys->SetFocus(TileElement(1));
    // Computer 2 holds no device here, so one Tab goes straight from its tile to the next.
    Press(Qt::Key_Tab);  // onto computer 3's tile
    Press(Qt::Key_F2);
    CNameEdit* edit = view->renameEdit.get();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->pcIndex, 2);
    QTest::keyClicks(edit, "Lab");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(doc->pcs[2].name, "Lab");
    EXPECT_EQ(app->savedNames[2], "Lab");
    // The edit box took the keyboard focus; unless the view gets it back, further keys would not
    // reach the keyboard path.
    EXPECT_EQ(app->mainFrame()->focusWidget(), view);
}

TEST_F(Keyboard, TheMenuKeyOffersWhatCanBeDoneAndDoesIt) {
    StartComputerOne();
    keys->SetFocus(PortElement(0));
    QStringList offered;
    // The menu key press does not return while the menu is open, so the choice has to be queued
    // beforehand and runs from the menu's own event loop.
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        for (QAction* action : menu->actions()) offered << action->text();
        for (QAction* action : menu->actions()) {
            if (action->text() == "Move to PC 3") {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        // Without this, a missing entry would leave the menu open and the test waiting.
        menu->close();
    });
    Press(Qt::Key_Menu);
    EXPECT_EQ(offered, (QStringList{"Move to HOST PC", "Move to PC 2", "Move to PC 3", "Move to PC 4"}));
    EXPECT_EQ(recorder->sent, (std::vector<SentReport>{{27, 3}, {26, 0x67}}));

    // On the device in its new tile: the other computers, the hub box, the mark, a name.
    ASSERT_TRUE(keys->focused() == SlotElement(2, 0));
    QStringList names;
    for (const zp::view::ElementAction& action : keys->Actions(keys->focused())) names << action.name;
    // The owner, PC 3, is left out as a target, and the hub box is offered now that the device is
    // no longer in it.
    EXPECT_EQ(names, (QStringList{"Move to HOST PC", "Move to PC 2", "Move to PC 4", "Move to the hub box",
                                  "Set R mark", "Rename PC 3"}));
}

}  // namespace
