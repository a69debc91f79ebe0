/*
 * Checks the main window, its menus and endings, the help window, the About box, the string table
 * and the message boxes. Tests on a fixture start the program with Start(), drive it through
 * actions, keys and events, and read the outcome back from the widgets, the saved file and what
 * the fixture recorded. The plain tests call functions directly, mostly over tables of cases, and
 * need no running program. Where a call blocks in a modal box, a zero-delay timer is queued first;
 * it fires inside the box's own event loop and presses the button that lets the call return.
 */
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QImage>
#include <QRegularExpression>
#include <QScreen>
#include <QUrl>

#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "ZellportVersion.h"
#include "app/AppFixture.h"
#include "app/CAboutDlg.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "platform/ui/HelpOpener.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/MessageBox.h"
#include "res/strings/StringTable.h"
#include "view/CUSBView.h"

namespace {

TEST(MainWindowGeometry, FiftyFivePercentCentredAndCascaded) {
    struct Case {
        QRect screen;
        std::int32_t level;
        QRect expected;
    };
    // The sizes are 55 percent rounded up: 1024 gives 563.2, so 564, and 768 gives 422.4, so 423.
    // Centring rounds down: (1024 - 564) / 2 = 230 and (768 - 423) / 2 = 172. Each level adds 20
    // to both coordinates, so level 2 starts at 270, 212. The lowest level is written as a
    // subtraction because 2147483648 does not fit an int before the minus sign is applied.
    const Case cases[] = {
        {QRect(0, 0, 1024, 768), 0, QRect(230, 172, 564, 423)},
        {QRect(0, 0, 1024, 768), 2, QRect(270, 212, 564, 423)},
        {QRect(0, 0, 1280, 1024), 0, QRect(288, 230, 704, 564)},
        {QRect(0, 0, 1280, 1024), 1, QRect(308, 250, 704, 564)},
        // A screen that does not start at the origin gets the same size, centred on it.
        {QRect(1024, 0, 1280, 1024), 0, QRect(1312, 230, 704, 564)},
        // A level from a bad command line moves the window far away, without overflow.
        {QRect(0, 0, 1024, 768), 2147483647, QRect(1000000, 1000000, 564, 423)},
        {QRect(0, 0, 1024, 768), -2147483647 - 1, QRect(-1000000, -1000000, 564, 423)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CMainFrame::MainWindowGeometry(c.screen, c.level), c.expected) << c.screen.width() << " level " << c.level;
    }
}

class MainFrame : public AppFixture {};

TEST_F(MainFrame, FixedWindowWithoutMaximiseOnThePrimaryScreen) {
    // These arguments start the program at level 1, which is why the expected geometry below is
    // asked for with 1.
    Start({"1", "2", "1,4"});
    ASSERT_TRUE(started);
    CMainFrame* frame = app->mainFrame();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect expected = CMainFrame::MainWindowGeometry(screen, 1);
    EXPECT_EQ(frame->size(), expected.size());
    // Equal minimum and maximum sizes are what keep the user from resizing a Qt window.
    EXPECT_EQ(frame->minimumSize(), frame->maximumSize()) << "not resizable";
    EXPECT_EQ(frame->pos(), expected.topLeft());
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(frame->screenWidth, screen.width());
    EXPECT_EQ(frame->screenHeight, screen.height());
}

TEST_F(MainFrame, MenusAsTheResourceLists) {
    Start();
    struct Item {
        QString text;
        std::uint32_t command;
    };
    const std::vector<std::pair<QString, std::vector<Item>>> expected = {
        {"&Edit",
         {{"Computer Name &1", 32773}, {"Computer Name &2", 32774}, {"Computer Name &3", 32775}, {"Computer Name &4", 32776}}},
        {"&Help", {{"&Contents       F1", 32771}, {"&About...", 57664}}},
    };
    const QList<QAction*> menus = app->mainFrame()->menuBar()->actions();
    // Has to stop the test on a mismatch, since the loop below indexes the menus by the expected
    // count.
    ASSERT_EQ(menus.size(), static_cast<qsizetype>(expected.size()));
    for (std::size_t m = 0; m < expected.size(); ++m) {
        EXPECT_EQ(menus[m]->text(), expected[m].first);
        const QList<QAction*> items = menus[m]->menu()->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(expected[m].second.size()));
        for (qsizetype i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->text(), expected[m].second[static_cast<std::size_t>(i)].text);
            // The command number travels in the action's data, apart from its text, so a right
            // label with a wrong command is caught here.
            EXPECT_EQ(items[i]->data().toUInt(), expected[m].second[static_cast<std::size_t>(i)].command);
        }
    }
}

TEST_F(MainFrame, ChildFrameHoldsTheViewAndCannotBeClosed) {
    Start();
    CChildFrame* child = app->mainFrame()->childFrame();
    ASSERT_NE(child, nullptr);
    ASSERT_NE(app->mainFrame()->activeView(), nullptr);
    EXPECT_EQ(app->mainFrame()->activeView()->GetDocument(), app->document());
    // close() gives false when the widget refuses its close event; the child then has to be still
    // on show.
    EXPECT_FALSE(child->close());
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(child->windowTitle(), QString());
}

// Ctrl+Q and the close button end the same way: names saved, timer stopped, closing
// flagged, window gone.
TEST_F(MainFrame, CtrlQClosesTheWindowAsTheCloseButtonDoes) {
    // What one ending leaves behind, copied out so that it can be compared after the program
    // instance is gone.
    struct Ending {
        bool visible, timer;
        int closing;
        std::string names;
    };
    // Runs one whole program life and ends it by key or by button. The instance is shut down and
    // dropped at the end, so the next call starts afresh.
    auto end = [&](bool byKey) {
        Start();
        // Each run writes a file of its own; with a shared one, names left by the first run could
        // hide that the second saved nothing.
        app->iniPath = (dir / (byKey ? "key.ini" : "button.ini")).string();
        // Differs from the default name, so finding it in the file proves that this ending wrote
        // the names.
        app->savedNames[1] = "Desk";
        CMainFrame* frame = app->mainFrame();
        frame->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame));
        if (byKey) {
            // The key goes to the view, where the focus normally is, not to the frame, so the
            // shortcut has to work from inside the child.
            QTest::keyClick(frame->activeView(), Qt::Key_Q, Qt::ControlModifier);
        } else {
            QCloseEvent closeButton;  // what the window system sends for the close button
            QApplication::sendEvent(frame, &closeButton);
            // An event sent by hand only asks the question. Qt hides a window by itself when
            // close() or the window system delivers the event, so the accepted case is completed
            // here.
            if (closeButton.isAccepted()) frame->hide();
        }
        // Read before ExitInstance, so the values come from the ending itself and not from the
        // shutdown that follows.
        Ending e{frame->isVisible(), frame->TimerRunning(), app->words().appClosing,
                 ReadFile(byKey ? "key.ini" : "button.ini")};
        app->ExitInstance();
        app.reset();
        return e;
    };
    const Ending button = end(false);
    const Ending key = end(true);
    EXPECT_FALSE(key.visible);
    EXPECT_FALSE(key.timer);
    EXPECT_EQ(key.closing, 1);
    EXPECT_NE(key.names.find("CPU1=Desk"), std::string::npos) << key.names;
    // The key run was checked against fixed values above; equality now carries those same checks
    // over to the button run.
    EXPECT_EQ(key.visible, button.visible);
    EXPECT_EQ(key.timer, button.timer);
    EXPECT_EQ(key.closing, button.closing);
    EXPECT_EQ(key.names, button.names);
}

TEST_F(MainFrame, AboutBoxTexts) {
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), "USB Zellport");
    // The one version the build carries, the same that --version prints.
    EXPECT_EQ(about.versionLabel()->text(), "USB Zellport Version " ZELLPORT_VERSION);
    EXPECT_FALSE(about.secondLine()->text().isEmpty());
    EXPECT_EQ(about.okButton()->text(), "OK");
    EXPECT_TRUE(about.okButton()->isDefault());
    // About from the menu is modal and ends with OK.
    Start();
    // Must be queued before OnCommand, which does not return while the box is open. The timer
    // fires once the box's event loop runs and clicks OK; without it the test would hang.
    QTimer::singleShot(0, [] {
        auto* box = dynamic_cast<CAboutDlg*>(QApplication::activeModalWidget());
        if (box) box->okButton()->click();
    });
    app->mainFrame()->OnCommand(CMainFrame::kCommandAbout);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Points the program at a manual folder inside the test's temporary folder. The folder starts
// empty, so a test that wants pages calls WriteManual() itself.
class Help : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The environment belongs to the whole process, so the old value is kept for TearDown. It
        // is copied because the pointer from getenv may not survive the setenv below.
        if (const char* old = std::getenv("ZELLPORT_HELP_DIR")) savedHelpDir = old;
        manual = dir / "manual";
        std::filesystem::create_directories(manual);
        ::setenv("ZELLPORT_HELP_DIR", manual.c_str(), 1);
    }
    void TearDown() override {
        // An unset variable is not the same as an empty one: the optional tells them apart, and a
        // variable that was not there is removed again.
        if (savedHelpDir) ::setenv("ZELLPORT_HELP_DIR", savedHelpDir->c_str(), 1);
        else ::unsetenv("ZELLPORT_HELP_DIR");
        AppFixture::TearDown();
    }
    // Two pages with different titles, so the window title tells which one is loaded, and a
    // picture whose 8 by 8 size is checked after loading. The only link on the contents page leads
    // to the second page.
    void WriteManual() {
        WriteFile("manual/index.html",
                  "<html><head><title>The contents</title></head><body>"
                  "<p><img src=\"picture.png\"></p><p><a href=\"second.html\">Second page</a></p></body></html>");
        WriteFile("manual/second.html", "<html><head><title>The second page</title></head><body>two</body></html>");
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(QString::fromStdString((manual / "picture.png").string())));
    }
    // Finds the window by object name among the main frame's direct children. A hidden help window
    // is still a child and is found too; null means that none was created.
    zp::ui::HelpWindow* HelpWindow() const {
        return dynamic_cast<zp::ui::HelpWindow*>(
            app->mainFrame()->findChild<QWidget*>(QStringLiteral("zellportHelp"), Qt::FindDirectChildrenOnly));
    }
    std::filesystem::path manual;
    std::optional<std::string> savedHelpDir;
};

TEST_F(Help, ContentsAndF1ShowTheManualInTheProgramsOwnWindow) {
    WriteManual();
    Start();
    app->mainFrame()->helpContentsAction()->trigger();
    zp::ui::HelpWindow* help = HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    QTextBrowser* browser = help->browser();
    EXPECT_EQ(browser->source(), QUrl::fromLocalFile(QString::fromStdString((manual / "index.html").string())));
    EXPECT_EQ(help->windowTitle(), "The contents");
    // The picture beside the page is loaded.
    const QVariant picture = browser->loadResource(QTextDocument::ImageResource, QUrl("picture.png"));
    // The browser hands back the file's raw bytes, so they are decoded here; a picture that was
    // not found would give an empty size.
    EXPECT_EQ(QImage::fromData(picture.toByteArray()).size(), QSize(8, 8));
    // A link followed with the keyboard opens the page it names.
    help->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    browser->setFocus();
    // Tab moves to the first link of the page and Return follows it, so the browser must have the
    // focus in an active window.
    QTest::keyClick(browser, Qt::Key_Tab);
    QTest::keyClick(browser, Qt::Key_Return);
    EXPECT_EQ(browser->source().fileName(), "second.html");
    EXPECT_EQ(help->windowTitle(), "The second page");

    // F1 brings the same window back, at the contents.
    help->hide();
    app->mainFrame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == app->mainFrame(); }));
    QTest::keyClick(app->mainFrame()->activeView(), Qt::Key_F1);
    // The same pointer as before: F1 shows the existing window again instead of making a second
    // one.
    EXPECT_EQ(HelpWindow(), help);
    EXPECT_TRUE(help->isVisible());
    // The browser was left on second.html, so this shows that F1 goes back to the contents and
    // does not merely unhide the window.
    EXPECT_EQ(browser->source().fileName(), "index.html");
    EXPECT_TRUE(launches.empty());
}

TEST_F(Help, OpensBesideTheMainWindowAndClosesWithEscapeOrCtrlW) {
    WriteManual();
    Start();
    CMainFrame* frame = app->mainFrame();
    // Worked out with the function that the table test below pins down, so this test only has to
    // show that the window really goes there. The position alone is compared.
    const QRect expected = zp::ui::HelpWindow::PlaceBeside(frame->frameGeometry(), frame->screen()->availableGeometry(),
                                                           QSize(640, 560));
    // The second round also shows that a help window closed with Escape can be opened again from
    // the menu.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        SCOPED_TRACE(keys.toString().toStdString());
        frame->helpContentsAction()->trigger();
        zp::ui::HelpWindow* help = HelpWindow();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->frameGeometry().topLeft(), expected.topLeft());
        // Were the expected place the origin, a window that was never moved would pass the check
        // above.
        EXPECT_NE(help->frameGeometry().topLeft(), QPoint(0, 0));
        help->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(help));
        // Sent to the browser, which handles keys of its own, so the closing keys must work while
        // the reader is in the page.
        QTest::keySequence(help->browser(), keys);
        EXPECT_FALSE(help->isVisible());
        EXPECT_TRUE(frame->isVisible());
    }
}

TEST(HelpWindowPlace, OnTheWiderFreeSideInsideTheScreen) {
    struct Case {
        QRect owner, screen, placed;
    };
    // Free space decides the side. In the first case both sides have 432, the right one is taken
    // and the width shrinks from 640 to 432. In the third the left has 1000 and the right 20, so x
    // is 1000 - 640 = 360. In the fourth the sides have 230 and 231, too little for either, so x
    // is 1024 - 640 = 384 and y moves up from 211 to 768 - 560 = 208.
    const Case cases[] = {
        // The main window's own place on a wide screen: right of it, as wide as there is room.
        {QRect(432, 243, 1056, 594), QRect(0, 0, 1920, 1080), QRect(1488, 243, 432, 560)},
        {QRect(0, 100, 900, 500), QRect(0, 0, 1920, 1080), QRect(900, 100, 640, 560)},
        {QRect(1000, 100, 900, 500), QRect(0, 0, 1920, 1080), QRect(360, 100, 640, 560)},
        // No room on either side: against the right edge, over the window.
        {QRect(230, 211, 563, 346), QRect(0, 0, 1024, 768), QRect(384, 208, 640, 560)},
        // Low on a small screen: moved up so it stays whole; a second screen's offsets kept.
        {QRect(1920, 700, 500, 300), QRect(1920, 0, 1280, 800), QRect(2420, 240, 640, 560)},
        {QRect(0, 0, 300, 200), QRect(0, 0, 800, 480), QRect(300, 0, 500, 480)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zp::ui::HelpWindow::PlaceBeside(c.owner, c.screen, QSize(640, 560)), c.placed)
            << c.owner.x() << "," << c.owner.y();
    }
}

// The manual folder exists but holds no pages. Both ways in must stay silent: no window, no launch
// and no message, and the help request still counts as handled.
TEST_F(Help, NoManualDoesNothing) {
    Start();
    app->mainFrame()->ShowHelpContents();
    EXPECT_TRUE(app->mainFrame()->OnHelpRequest());
    EXPECT_EQ(HelpWindow(), nullptr);
    EXPECT_TRUE(launches.empty());
    EXPECT_TRUE(messages.empty());
}

// The manual the build lays out beside the program: found there, every link and picture
// of every page present.
TEST_F(Help, BuildTreeManualBesideTheProgramIsWhole) {
    ::unsetenv("ZELLPORT_HELP_DIR");
    const std::filesystem::path program(ZELLPORT_BINARY);
    // Gives the path of the contents page, or an empty string when there is none; the page's
    // folder is then taken as the whole manual.
    const std::string contents = zp::ui::ManualContentsPage(program.parent_path().string());
    ASSERT_FALSE(contents.empty()) << "no manual beside " << program;
    const std::filesystem::path folder = std::filesystem::path(contents).parent_path();
    int pages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".html") continue;
        ++pages;
        QTextBrowser browser;
        browser.setSource(QUrl::fromLocalFile(QString::fromStdString(entry.path().string())));
        EXPECT_FALSE(browser.documentTitle().isEmpty()) << entry.path();
        const QString html = browser.toHtml();
        // Takes only plain relative files. A target with a colon, such as a web address, or with a
        // # does not match at all, so second.html is checked while second.html#top is skipped.
        static const QRegularExpression reference(QStringLiteral("(?:href|src)=\"([^\"#:]+)\""));
        for (auto match = reference.globalMatch(html); match.hasNext();) {
            const QString target = match.next().captured(1);
            EXPECT_TRUE(std::filesystem::is_regular_file(folder / target.toStdString()))
                << entry.path().filename() << " refers to " << target.toStdString();
        }
    }
    // Keeps the loop from passing because it found few pages or none.
    EXPECT_GE(pages, 7);
}

TEST(StringTable, MessageTextsAsTheyStand) {
    struct Case {
        std::uint32_t id;
        const char* text;
    };
    // The last two rows are numbers without a text, which load as an empty string and not as an
    // error.
    const Case cases[] = {
        {61216, "Please enter other name"},
        {61217, "USB Zellport"},
        {61220, "Class Registration Failed"},
        {61221, "Failed in updating %s file"},
        {61222, "Failed in Creating Process"},
        {61223, "Editing of USB Zellport is not permitted"},
        {61224, "The scanner you are trying to shift is busy. The scanning operaion will be interrupted in the other "
                "PCs. Would you like to continue?"},
        {61225, "USB Printer is busy"},
        {61226, "Cannot explore other PC Hub devices"},
        {61227, "Please assign the device to one of the connected PCs"},
        {61228, "USB Zellport - PC Port No: "},
        {61229, "USB Zellport - Hub Level: "},
        {61230, "Port No :"},
        {61231, " "},
        {61232, "This name is already exists. \nPlease give some other name."},
        {61233, "Please enter proper name"},
        {61234, "The \"USB Zellport\" is not connected to your system"},
        {61236, "Please enter valid name"},
        // The document string's seven fields: title, document name, new name, filter name,
        // filter extension, file type id, file type name.
        {129, "\nTarnwick\nTarnwick\n\n\nTarnwick.Document\nTarnwick Document"},
        {61235, ""},
        {0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(zp::res::LoadString(c.id), c.text) << c.id;

    char small[6];
    // The buffer of 6 holds five characters and the terminator, so "USB Zellport" is cut to "USB
    // Z" and the count returned leaves the terminator out.
    EXPECT_EQ(zp::res::LoadString(61217, small, sizeof small), 5u);
    EXPECT_STREQ(small, "USB Z");
    // With size 0 there is no room even for a terminator, and the count is 0.
    EXPECT_EQ(zp::res::LoadString(61217, small, 0), 0u);
}

TEST(ShowMessage, LoadsTextAndCaptionOrShowsNothing) {
    std::vector<RecordedMessage> shown;
    // Stands in for the real box: it records each call and answers Yes whatever the type, so a
    // returned Yes shows that ShowMessage passes the box's answer on unchanged.
    zp::ui::MessageBoxFunction box = [&](QWidget*, const std::string& text, const std::string& caption,
                                         std::uint32_t type) {
        shown.push_back({text, caption, type});
        return zp::ui::kResultYes;
    };
    EXPECT_EQ(zp::ui::ShowMessage(box, nullptr, 61224, 0x44), zp::ui::kResultYes);
    EXPECT_EQ(zp::ui::ShowMessage(box, nullptr, 61225, 0x10), zp::ui::kResultYes);
    // An empty text means that no box is shown: the result is -1 and the count below stays at 2.
    EXPECT_EQ(zp::ui::ShowMessage(box, nullptr, 61235, 0x40), -1) << "no such string";
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "USB Zellport");
    EXPECT_EQ(shown[0].type, 0x44u);
    EXPECT_EQ(shown[1].text, "USB Printer is busy");
    EXPECT_EQ(shown[1].type, 0x10u);
}

TEST(ShowMessage, QtBoxGivesYesNoAndOk) {
    struct Case {
        std::uint32_t type;
        QMessageBox::StandardButton press;
        std::int32_t result;
        QMessageBox::Icon icon;
    };
    // The type selects both icon and buttons: 0x44 gives the information icon with Yes and No,
    // 0x10 the critical icon with OK, and 0 no icon with OK.
    const Case cases[] = {
        {0x44, QMessageBox::No, zp::ui::kResultNo, QMessageBox::Information},
        {0x44, QMessageBox::Yes, zp::ui::kResultYes, QMessageBox::Information},
        {0x10, QMessageBox::Ok, zp::ui::kResultOk, QMessageBox::Critical},
        {0x00, QMessageBox::Ok, zp::ui::kResultOk, QMessageBox::NoIcon},
    };
    for (const auto& c : cases) {
        QString seenText;
        // Starts as an icon that no row expects, so a callback that never ran cannot pass the
        // check.
        QMessageBox::Icon seenIcon = QMessageBox::Warning;
        // Queued before the blocking call below. Capturing by reference is fine because the box
        // closes, and the call returns, before these locals go out of scope.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seenText = box->text();
            seenIcon = box->icon();
            // Needs the box to offer the button of this row, so the click tests the set of buttons
            // as well as the result.
            box->button(c.press)->click();
        });
        EXPECT_EQ(zp::ui::QtMessageBox(nullptr, "text", "USB Zellport", c.type), c.result);
        EXPECT_EQ(seenText, "text");
        EXPECT_EQ(seenIcon, c.icon);
    }
}

}  // namespace
