// Renaming a computer in the box over its label, on a whole program instance.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "app/AppFixture.h"
#include "app/CMainFrame.h"
#include "model/CUSBDoc.h"
#include "view/CNameEdit.h"
#include "view/CUSBView.h"

namespace {

// The field `text` hides the control's own accessor.
QString Shown(const CNameEdit* edit) { return edit->QLineEdit::text(); }

class Rename : public AppFixture {
protected:
    // Starts the program and counts beeps instead of sounding them. The layout is calculated here
    // because the box is placed from the tile's frame.
    void StartShown(const QStringList& arguments = {}) {
        Start(arguments);
        ASSERT_TRUE(started);
        view = app->activeView();
        ASSERT_NE(view, nullptr);
        app->beep = [this] { ++beeps; };
        view->CalcLayout();
    }
    // Opens the box through the menu command, whose numbers run on from the first computer's, so
    // pc is an index from 0. The result is null when the program declines to open one.
    CNameEdit* Open(int pc) {
        app->mainFrame()->OnCommand(CMainFrame::kCommandComputerName1 + std::uint32_t(pc));
        return view->renameEdit.get();
    }
    std::string TileName(int pc) const { return app->document()->pcs[pc].name.str(); }
    void Click(QPoint point) {
        QTest::mousePress(view, Qt::LeftButton, {}, point);
        QTest::mouseRelease(view, Qt::LeftButton, {}, point);
    }

    // Types text as a keyboard would, one character per key.
    static void Type(CNameEdit* edit, const QString& text) {
        // Going by code points keeps a character beyond 16 bits in one key event; going by QChar
        // would split it into two halves.
        for (const char32_t c : text.toUcs4()) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUcs4(&c, 1));
            QApplication::sendEvent(edit, &press);
        }
    }

    CUSBView* view = nullptr;
    int beeps = 0;
};

TEST_F(Rename, TheBoxSitsOnTheLabelAndTakesOnlyWhatANameMayHold) {
    StartShown();
    CNameEdit* edit = Open(1);
    ASSERT_NE(edit, nullptr);
    const Rect frame = app->document()->pcs[1].frameRect;
    // The box is centred on the frame: with a frame 160 wide, half is 80, so it starts 28 pixels
    // in and is 104 wide.
    const int half = (frame.right - frame.left) / 2;
    EXPECT_EQ(edit->boxRect, (Rect{frame.left + half - 52, frame.top - 30, frame.right - half + 52, frame.top - 10}));
    EXPECT_EQ(edit->geometry(), QRect(frame.left + half - 52, frame.top - 30, 104, 20));
    EXPECT_EQ(edit->pcIndex, 1);
    EXPECT_EQ(Shown(edit), "PC 2");
    // The old name starts out selected, so the first typed character replaces it.
    EXPECT_EQ(edit->selectedText(), "PC 2");

    QTest::keyClicks(edit, "Lab,-9x");  // the comma and the hyphen are swallowed, with a beep each
    EXPECT_EQ(Shown(edit), "Lab9x");
    EXPECT_EQ(beeps, 2);
    QTest::keyClicks(edit, "abcd");  // the ninth character does not go in
    EXPECT_EQ(Shown(edit), "Lab9xabc");
    EXPECT_EQ(beeps, 3);
    // Backspace leaves "Lab9xab", Left steps in front of the b, and Delete removes it. The space
    // then makes seven characters.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, " ");
    EXPECT_EQ(Shown(edit), "Lab9xa ");
    // The box keeps its own copy of the text, which has to follow what the control shows.
    EXPECT_EQ(edit->text.str(), "Lab9xa ");

    // Seven of the eight bytes are taken, so the pasted text gives one letter, the q, and the rest
    // does not go in.
    QApplication::clipboard()->setText("q-r,s\xc3\xa9");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Shown(edit), "Lab9xa q");
    QTest::keyClick(edit, Qt::Key_Backspace);
    QInputMethodEvent composed;
    composed.setCommitString(QString::fromUtf8("z\xc3\xa9"));  // no room for the two bytes of the second
    QApplication::sendEvent(edit, &composed);
    EXPECT_EQ(Shown(edit), "Lab9xa z");

    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(messages.empty());
    // Applying the name closes the box's window but not the object, which the view still holds.
    EXPECT_TRUE(edit->WindowGone());
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(view->renameEdit.get(), edit) << "the object waits for the next click";
    EXPECT_EQ(TileName(1), "Lab9xa z");
    EXPECT_EQ(app->savedNames[1], "Lab9xa z");
    app->mainFrame()->close();
    // The file is read after the window has closed, and CPU1 is the entry of the computer with
    // index 1.
    EXPECT_NE(ReadFile("Zellport.ini").find("CPU1=Lab9xa z\n"), std::string::npos) << ReadFile("Zellport.ini");
}

TEST_F(Rename, RefusedNamesKeepTheBoxAndChangeNothing) {
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"  pc 3", "This name is already exists. \nPlease give some other name."},
        {"host pc", "Please enter other name"},
        {"   ", "Please enter proper name"},
        {"", "Please enter valid name"},
    };
    StartShown();
    for (const Case& c : cases) {
        messages.clear();
        CNameEdit* edit = Open(0);
        // Clearing first matters for the empty case: with nothing typed, the old name would still
        // be in the box and be accepted.
        edit->clear();
        QTest::keyClicks(edit, c.typed);
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_EQ(messages.size(), 1u) << c.typed;
        EXPECT_EQ(messages[0].text, c.message);
        EXPECT_EQ(messages[0].caption, "USB Zellport");
        EXPECT_EQ(messages[0].type, 0x40u);
        EXPECT_FALSE(edit->WindowGone());
        EXPECT_EQ(view->renameEdit.get(), edit);
        EXPECT_EQ(TileName(0), "PC 1");
        EXPECT_EQ(app->savedNames[0], "PC 1");
    }
    // The computer labelled "HOST PC" may keep the label.
    app->document()->pcs[2].name = "HOST PC";
    messages.clear();
    CNameEdit* edit = Open(2);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(TileName(2), "HOST PC");
}

TEST_F(Rename, EscapeAbandonsAndAClickElsewhereAppliesOrIsRefused) {
    StartShown();
    CNameEdit* edit = Open(0);
    QTest::keyClicks(edit, "Zed");
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_TRUE(edit->WindowGone());
    EXPECT_EQ(TileName(0), "PC 1");
    // The first click only takes the left-over box away.
    auto& port = app->document()->hubBox.ports[0];
    // A device under the pointer makes the check meaningful: without the left-over box, a press
    // here could start a drag.
    port.state = 1;
    port.pictureKey = "BScanner";
    const Rect square = port.portRect;
    const QPoint onScanner((square.left + square.right) / 2, (square.top + square.bottom) / 2);
    QTest::mousePress(view, Qt::LeftButton, {}, onScanner);
    EXPECT_EQ(view->renameEdit, nullptr);
    EXPECT_EQ(view->dragArmed, 0);
    view->dragArmed = 0;

    edit = Open(0);
    QTest::keyClicks(edit, "Desk");
    // This corner lies outside the tiles and the hub box, so the click does nothing except apply
    // the name.
    Click(QPoint(3, 3));
    EXPECT_EQ(view->renameEdit, nullptr);
    EXPECT_EQ(TileName(0), "Desk");

    edit = Open(3);
    // The first computer is now "Desk", and names compare without regard to case, so this one is a
    // duplicate.
    QTest::keyClicks(edit, "desk");
    QTest::mousePress(view, Qt::LeftButton, {}, onScanner);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "This name is already exists. \nPlease give some other name.");
    EXPECT_EQ(view->renameEdit.get(), edit);
    EXPECT_EQ(view->dragArmed, 0) << "a refused name ends the click";
    EXPECT_EQ(TileName(3), "PC 4");
}

TEST_F(Rename, TabAppliesAndMovesOnSkippingTheHubTile) {
    // These arguments start a cascaded instance, where a tile can stand for the hub and the name
    // "hub" is reserved.
    StartShown({"1", "2", "1,4"});
    app->document()->pcs[3].name = "HUB";
    CNameEdit* edit = Open(2);
    QTest::keyClicks(edit, "Lab");
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(TileName(2), "Lab");
    ASSERT_NE(view->renameEdit, nullptr);
    // After index 2 comes the hub tile at 3, which is skipped, so the box goes on to index 0.
    EXPECT_EQ(view->renameEdit->pcIndex, 0);
    EXPECT_TRUE(view->renameEdit->isVisible());
    EXPECT_TRUE(messages.empty());

    // Asked for directly, the hub tile refuses.
    EXPECT_EQ(view->OpenNameEdit(3, false), -1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Editing of USB Zellport is not permitted");
    EXPECT_EQ(view->renameEdit, nullptr);
    EXPECT_EQ(TileName(3), "HUB");
    // A refused Tab stays.
    messages.clear();
    edit = Open(1);
    edit->clear();
    QTest::keyClicks(edit, "hub");
    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Please enter other name");
    EXPECT_EQ(view->renameEdit.get(), edit);
}

TEST_F(Rename, TabWrapsAtTheTop) {
    StartShown();
    CNameEdit* edit = Open(3);
    // The name is unchanged, and a computer's own name is no duplicate, so Tab applies it and goes
    // from index 3 round to 0.
    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_NE(view->renameEdit, nullptr);
    EXPECT_EQ(view->renameEdit->pcIndex, 0);
    EXPECT_EQ(TileName(3), "PC 4");
}

TEST_F(Rename, CommandsAreGreyedWhileTheSwitchIsNotConnected) {
    StartShown();
    CMainFrame* frame = app->mainFrame();
    QMenu* edit = nullptr;
    for (QAction* a : frame->menuBar()->actions()) {
        if (a->text() == "&Edit") edit = a->menu();
    }
    ASSERT_NE(edit, nullptr);
    // Going back to 0 at the end shows that the entries are greyed again and not just at the
    // start.
    for (int connected : {0, 1, 0}) {
        frame->notConnected = connected ? 0 : 1;
        // The entries are brought up to date when the menu is about to show, so the signal is sent
        // without opening the menu.
        Q_EMIT edit->aboutToShow();
        for (QAction* a : edit->actions()) EXPECT_EQ(a->isEnabled(), connected == 1) << a->text().toStdString();
        // The command is also sent directly, because greying the entry alone would not stop a
        // caller that bypasses the menu.
        frame->OnCommand(CMainFrame::kCommandComputerName1 + 2);
        EXPECT_EQ(view->renameEdit != nullptr, connected == 1);
        // Removes the box so that the next round starts without one.
        view->renameEdit.reset();
    }
}

// A name from the file may hold characters of several bytes: the box shows them as the
// tile does, and holds no more bytes than the file gets back.
TEST_F(Rename, LettersOfAnyScriptAreTypedWholeWithinEightBytes) {
    StartShown();
    struct Case {
        const char* typed;
        const char* kept;
        int beeps;
    };
    // The limit counts UTF-8 bytes: four Greek letters fill all eight, while two of the three-byte
    // characters take six and a third would need nine. A character that does not fit or is not
    // allowed costs one beep and leaves the text before it as it was.
    const Case cases[] = {
        {"B\u00fcro", "B\u00fcro", 0},
        {"\u03a9\u03bc\u03ad\u03b3\u03b1", "\u03a9\u03bc\u03ad\u03b3", 1},  // Greek: two bytes each
        {"\u6771\u4eac\u90fd", "\u6771\u4eac", 1},                           // three bytes each
        {"\u0661\u0662\u0663", "\u0661\u0662\u0663", 0},                     // Arabic-Indic digits
        {"\u0915\u093f", "\u0915\u093f", 0},                                  // a letter and its vowel mark
        {"aaaaaaa\u00e9", "aaaaaaa", 1},  // never half a character
        {"abcdefghi", "abcdefgh", 1},
        {"a\u20acb\U0001F600", "ab", 2},  // a currency sign and a picture are no letters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Beeps add up over the whole fixture, so the count starts afresh for each row.
        beeps = 0;
        CNameEdit* edit = Open(2);
        ASSERT_NE(edit, nullptr);
        Type(edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(Shown(edit), QString::fromUtf8(c.kept));
        EXPECT_EQ(edit->text.str(), c.kept);
        EXPECT_EQ(beeps, c.beeps);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(TileName(2), c.kept);
        EXPECT_EQ(app->savedNames[2], c.kept);
    }
}

TEST_F(Rename, ANameFromTheFileIsShownEditedAndSavedAsTheSameText) {
    WriteFile("Zellport.ini", "[Level0]\nCPU0=B\xc3\xbcro\n");
    StartShown();
    EXPECT_EQ(TileName(0), "B\xc3\xbcro");
    CNameEdit* edit = Open(0);
    EXPECT_EQ(Shown(edit), QString::fromUtf8("B\xc3\xbcro"));
    // End drops the selection, so the digits are added to the name instead of replacing it.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, "1234");
    // The name takes five bytes because its second letter needs two, so three digits fit and the 4
    // is left out.
    EXPECT_EQ(Shown(edit), QString::fromUtf8("B\xc3\xbcro123"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(TileName(0), "B\xc3\xbcro123");
    app->mainFrame()->close();
    EXPECT_NE(ReadFile("Zellport.ini").find("CPU0=B\xc3\xbcro123\n"), std::string::npos);
}

}  // namespace
