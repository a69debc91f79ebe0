#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <cstdlib>

#include "app/AppFixture.h"
#include "app/CAboutDlg.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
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
    Start({"1", "2", "1,4"});
    ASSERT_TRUE(started);
    CMainFrame* frame = app->mainFrame();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect expected = CMainFrame::MainWindowGeometry(screen, 1);
    EXPECT_EQ(frame->size(), expected.size());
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
    ASSERT_EQ(menus.size(), static_cast<qsizetype>(expected.size()));
    for (std::size_t m = 0; m < expected.size(); ++m) {
        EXPECT_EQ(menus[m]->text(), expected[m].first);
        const QList<QAction*> items = menus[m]->menu()->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(expected[m].second.size()));
        for (qsizetype i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->text(), expected[m].second[static_cast<std::size_t>(i)].text);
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
    EXPECT_FALSE(child->close());
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(child->windowTitle(), QString());
}

TEST_F(MainFrame, AboutBoxTexts) {
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), "USB Zellport");
    EXPECT_EQ(about.versionLabel()->text(), "USB Zellport Version 1.1");
    EXPECT_FALSE(about.secondLine()->text().isEmpty());
    EXPECT_EQ(about.okButton()->text(), "OK");
    EXPECT_TRUE(about.okButton()->isDefault());
    // About from the menu is modal and ends with OK.
    Start();
    QTimer::singleShot(0, [] {
        auto* box = dynamic_cast<CAboutDlg*>(QApplication::activeModalWidget());
        if (box) box->okButton()->click();
    });
    app->mainFrame()->OnCommand(CMainFrame::kCommandAbout);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

class Help : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        // A relative PATH entry holding an opener must never be used.
        std::filesystem::create_directories(dir / "bin");
        std::filesystem::create_directories(dir / "rel");
        for (const auto& d : {dir / "bin", dir / "rel"}) {
            WriteFile((d / "xdg-open").string(), "#!/bin/sh\n");
            ::chmod((d / "xdg-open").c_str(), 0755);
        }
        ::setenv("PATH", ("rel:" + (dir / "bin").string()).c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", savedPath.c_str(), 1);
        AppFixture::TearDown();
    }
    std::string savedPath;
};

TEST_F(Help, ContentsAndF1OpenTheFileFromTheCurrentFolder) {
    Start();
    WriteFile("USB Zellport.chm", "chm");
    app->mainFrame()->helpContentsAction()->trigger();
    app->mainFrame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app->mainFrame()));
    QTest::keyClick(app->mainFrame()->activeView(), Qt::Key_F1);
    ASSERT_EQ(launches.size(), 2u);
    for (const auto& l : launches) {
        EXPECT_EQ(l.program, (dir / "bin" / "xdg-open").string());
        EXPECT_EQ(l.arguments, std::vector<std::string>{(dir / "USB Zellport.chm").string()});
    }
}

TEST_F(Help, MissingFileDoesNothing) {
    Start();
    app->mainFrame()->ShowHelpContents();
    EXPECT_TRUE(app->mainFrame()->OnHelpRequest());
    EXPECT_TRUE(launches.empty());
    EXPECT_TRUE(messages.empty());
}

TEST(StringTable, MessageTextsAsTheyStand) {
    struct Case {
        std::uint32_t id;
        const char* text;
    };
    const Case cases[] = {
        {61216, "Please enter other name"},
        {61217, "USB Zellport"},
        {61220, "Class Registration Failed"},
        {61221, "Failed in updating DEDOru.ini file"},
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
    EXPECT_EQ(zp::res::LoadString(61217, small, sizeof small), 5u);
    EXPECT_STREQ(small, "USB Z");
    EXPECT_EQ(zp::res::LoadString(61217, small, 0), 0u);
}

TEST(ShowMessage, LoadsTextAndCaptionOrShowsNothing) {
    std::vector<RecordedMessage> shown;
    zp::ui::MessageBoxFunction box = [&](QWidget*, const std::string& text, const std::string& caption,
                                         std::uint32_t type) {
        shown.push_back({text, caption, type});
        return zp::ui::kResultYes;
    };
    EXPECT_EQ(zp::ui::ShowMessage(box, nullptr, 61224, 0x44), zp::ui::kResultYes);
    EXPECT_EQ(zp::ui::ShowMessage(box, nullptr, 61225, 0x10), zp::ui::kResultYes);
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
    const Case cases[] = {
        {0x44, QMessageBox::No, zp::ui::kResultNo, QMessageBox::Information},
        {0x44, QMessageBox::Yes, zp::ui::kResultYes, QMessageBox::Information},
        {0x10, QMessageBox::Ok, zp::ui::kResultOk, QMessageBox::Critical},
        {0x00, QMessageBox::Ok, zp::ui::kResultOk, QMessageBox::NoIcon},
    };
    for (const auto& c : cases) {
        QString seenText;
        QMessageBox::Icon seenIcon = QMessageBox::Warning;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seenText = box->text();
            seenIcon = box->icon();
            box->button(c.press)->click();
        });
        EXPECT_EQ(zp::ui::QtMessageBox(nullptr, "text", "USB Zellport", c.type), c.result);
        EXPECT_EQ(seenText, "text");
        EXPECT_EQ(seenIcon, c.icon);
    }
}

}  // namespace
