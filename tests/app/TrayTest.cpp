// The tray icon's menu moves devices as the drag does, its option keeps the program
// running with the window closed, and devices arriving or leaving are told to the desktop.
#include <QMenu>
#include <QTest>

#include "app/CTrayIcon.h"
#include "app/SimAppFixture.h"
#include "tests/view/RecordingHid.h"

namespace {

// Follows a path such as "Port 1: > Release" through the submenus. Each part only has to be the
// beginning of an entry's text; if several entries fit, the last one wins. Returns null when a
// part is not found or an entry on the way has no submenu.
QAction* Find(QMenu& menu, const QString& path) {
    QMenu* at = &menu;
    const QStringList parts = path.split(" > ");
    for (int k = 0; k < parts.size(); ++k) {
        QAction* found = nullptr;
        for (QAction* a : at->actions())
            if (a->text().startsWith(parts[k])) found = a;
        if (!found) return nullptr;
        if (k + 1 == parts.size()) return found;
        at = found->menu();
        if (!at) return nullptr;
    }
    return nullptr;
}

class Tray : public SimAppFixture {
protected:
    // The scanner is plugged in before the program starts, so the first reading already has it in
    // the hub box when the menu is filled.
    void StartWithScanner() {
        Plug("1", "scanner");
        StartOn(1);
        ASSERT_TRUE(started);
        app->activeView()->CalcLayout();
        app->CreateTray(false);
        ASSERT_NE(app->tray(), nullptr);
    }
    // Fills the menu anew on each call, so that texts and enabled states follow the model. Look an
    // action up again after a change instead of keeping the pointer from an earlier call.
    QMenu& Menu() {
        app->tray()->FillMenu();
        return app->tray()->menu();
    }
};

TEST_F(Tray, GiveToAndReleaseWriteWhatTheDragWrites) {
    StartWithScanner();
    RecordingHidAccess recorder(Computer(1).backends().hidAccess);
    // The recorder is local to the test while the app belongs to the fixture and lives longer, so
    // the computer's own access is put back at the end.
    app->backends.hidAccess = &recorder;

    QAction* release = Find(Menu(), "Port 1: > Release");
    ASSERT_NE(release, nullptr);
    EXPECT_FALSE(release->isEnabled()) << "in the hub box there is nothing to release";
    QAction* toThree = Find(Menu(), "Port 1: > Give to > PC 3");
    ASSERT_NE(toThree, nullptr);
    ASSERT_TRUE(toThree->isEnabled());
    toThree->trigger();
    // The order of the two writes is checked too. The second carries the device value: owner 3 as
    // 3 << 5 = 0x60, plus the scanner's kind 7, gives 0x67.
    EXPECT_EQ(recorder.sent, (std::vector<SentReport>{{27, 3}, {26, 0x67}}));
    EXPECT_EQ(app->document()->pcs[2].slots[0].state, 1);
    EXPECT_TRUE(app->mainFrame()->TimerRunning());

    EXPECT_FALSE(Find(Menu(), "Port 1: > Give to > PC 3")->isEnabled()) << "it is there already";
    recorder.sent.clear();
    Find(Menu(), "Port 1: > Release")->trigger();
    // Releasing takes the owner out and leaves the kind: 0x67 becomes 0x07, with no other write.
    EXPECT_EQ(recorder.sent, (std::vector<SentReport>{{26, 0x07}}));
    EXPECT_EQ(app->document()->hubBox.ports[0].state, 1);
    app->backends.hidAccess = Computer(1).backends().hidAccess;
}

TEST_F(Tray, KeepRunningIsKeptAndClosingThenOnlyHides) {
    StartWithScanner();
    CMainFrame* frame = app->mainFrame();
    QAction* keep = Find(Menu(), CTrayIcon::kKeepRunningText);
    ASSERT_NE(keep, nullptr);
    EXPECT_FALSE(keep->isChecked()) << "off by default";
    keep->trigger();
    EXPECT_TRUE(app->keepRunning);
    EXPECT_NE(ReadFile("Zellport.ini").find("KeepRunning=1"), std::string::npos) << ReadFile("Zellport.ini");

    // Shown first, as the check that the window is hidden would otherwise hold without close()
    // doing anything.
    frame->show();
    EXPECT_FALSE(frame->close());
    EXPECT_FALSE(frame->isVisible());
    EXPECT_NE(ReadFile("Zellport.ini").find("CPU0="), std::string::npos) << "the names are written when it hides";
    EXPECT_EQ(app->words().appClosing, 0) << "still running";
    EXPECT_TRUE(frame->TimerRunning());
    EXPECT_NE(Find(Menu(), "Show window"), nullptr);

    // The option is read back at the next start.
    CSwitchApp second;
    // This second app is never started. It only gets the same ini file, so its option can come
    // from nowhere but there.
    second.iniPath = app->iniPath;
    second.LoadKeepRunning();
    EXPECT_TRUE(second.keepRunning);

    // The entry is a toggle: triggering it again turns the option off, and the next close() is
    // accepted.
    Find(Menu(), CTrayIcon::kKeepRunningText)->trigger();
    EXPECT_NE(ReadFile("Zellport.ini").find("KeepRunning=0"), std::string::npos);
    frame->show();
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(app->words().appClosing, 1) << "closing quits as before";
}

TEST_F(Tray, DevicesArrivingAndLeavingAreToldToTheDesktop) {
    Plug("2", "scanner");
    SetPort(1, 2, 0x07);  // switched to computer 2
    StartOn(1);
    ASSERT_TRUE(started);
    std::vector<std::string> told;
    app->notify = [&](const std::string& title, const std::string& text) {
        EXPECT_EQ(title, "USB Zellport");
        told.push_back(text);
    };
    // Calls the timer handler directly, so each change to the switch is followed by exactly one
    // reading.
    auto tick = [&] { app->mainFrame()->OnTimer(CMainFrame::kMonitorTimerId); };
    tick();
    EXPECT_TRUE(told.empty()) << "the first tick only learns what is here";
    // 0x27 is owner 1 (1 << 5 = 0x20) with kind 7. Of the messages expected, told[0] belongs to
    // this step, told[1] to the move to computer 3, told[2] to the return and told[3] to the
    // unplugging.
    SetPort(1, 1, 0x27);
    tick();
    SetPort(1, 3, 0x67);
    tick();
    SetPort(1, 1, 0x27);
    tick();
    Edit([](zp::sim::World& w, std::string& e) { return zp::sim::UnplugDevice(w, "2", e); });
    tick();
    // Must stop the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ(told.size(), 4u);
    EXPECT_NE(told[0].find("is now on this computer (port 2)"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("Scan"), std::string::npos) << "named: " << told[0];
    EXPECT_NE(told[1].find("was switched to PC 3 (port 2)"), std::string::npos) << told[1];
    EXPECT_NE(told[3].find("was unplugged from the switch (port 2)"), std::string::npos) << told[3];
}

}  // namespace
