/*
 * Follows the computer names from the settings file into the program and back. Start() fills two
 * copies, the tile names in the document and app->savedNames, and SaveNames() or closing the main
 * window writes the file. The tests change one copy or both in between, then compare the file's
 * text or start a second instance on it. They also cover how a free default name is picked, what
 * damaged input turns into, and the order of steps at closing.
 */
#include <QCloseEvent>

#include "app/AppFixture.h"
#include "app/CMainFrame.h"
#include "model/CUSBDoc.h"

namespace {

class Names : public AppFixture {
protected:
    std::string TileName(int pc) const { return app->document()->pcs[pc].name.str(); }
};

TEST_F(Names, FirstRunReadsDefaultsAndCloseCreatesTheFile) {
    Start();
    ASSERT_TRUE(started);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(TileName(i), "PC " + std::to_string(i + 1));
        EXPECT_EQ(app->savedNames[i], "PC " + std::to_string(i + 1));
    }
    app->mainFrame()->close();
    // Keys count from 0 and default names from 1, so CPU0 holds PC 1. The section is the program's
    // level.
    EXPECT_EQ(ReadFile("Zellport.ini"), "[Level0]\nCPU0=PC 1\nCPU1=PC 2\nCPU2=PC 3\nCPU3=PC 4\n");
}

TEST_F(Names, EmptyNameIsWrittenAsCpuNameAndReadsBackSo) {
    Start();
    app->savedNames[2] = "";
    app->SaveNames();
    app->ExitInstance();
    // The first instance must be gone before Start() runs again, so that the name checked below
    // can only have come from the file.
    app.reset();
    Start();
    EXPECT_EQ(TileName(2), "CPU Name");
    EXPECT_EQ(app->savedNames[2], "CPU Name");
}

TEST_F(Names, HostPcIsReplacedByTheFirstFreeDefault) {
    struct Case {
        const char* otherTile;  // the name of tile 0 at close
        const char* written;    // what computer 2 (index 1) gets
    };
    // The search starts at the tile's own number, so index 1 tries PC 2 first, even when PC 1 is
    // free as in the first row. In the second row tile 0 holds PC 2 and the next number, PC 3, is
    // taken.
    const Case cases[] = {{"Office", "PC 2"}, {"PC 2", "PC 3"}};
    for (const auto& c : cases) {
        Start();
        app->document()->pcs[0].name = c.otherTile;
        app->document()->pcs[1].name = "HOST PC";
        app->savedNames[1] = "HOST PC";
        // Renaming tile 2 also frees PC 3 on the tiles; its saved name is still PC 3 and must not
        // block the choice.
        app->document()->pcs[2].name = "PC 4";  // only tile names count, and later numbers too
        app->SaveNames();
        EXPECT_EQ(TileName(1), c.written);
        EXPECT_EQ(app->savedNames[1], c.written);
        EXPECT_NE(ReadFile("Zellport.ini").find(std::string("CPU1=") + c.written + "\n"), std::string::npos)
            << ReadFile("Zellport.ini");
        app->ExitInstance();
        app.reset();
    }
}

TEST_F(Names, MakeUniqueNameSkipsNamesOfOtherTilesOnly) {
    Start();
    auto& pcs = app->document()->pcs;
    pcs[0].name = "PC 3";
    pcs[1].name = "PC 4";
    pcs[2].name = "PC 3";  // its own name does not count against it
    app->savedNames[0] = "PC 5";  // saved names are not compared
    // Starts at PC 3, which tile 0 holds, passes PC 4 on tile 1 and settles on PC 5.
    app->MakeUniqueName(2);
    EXPECT_EQ(TileName(2), "PC 5");
    EXPECT_EQ(app->savedNames[2], "PC 5");
    app->MakeUniqueName(7);  // outside 0..3: nothing
    EXPECT_EQ(TileName(2), "PC 5");

    // The first candidate is the tile's own name and nobody else's: it keeps it.
    pcs[0].name = "PC 1";
    pcs[1].name = "PC 2";
    pcs[2].name = "PC 3";
    app->MakeUniqueName(2);
    EXPECT_EQ(TileName(2), "PC 3");
    EXPECT_EQ(app->savedNames[2], "PC 3");
}

TEST_F(Names, LevelOneUsesItsOwnSectionAndLeavesLevelZero) {
    WriteFile("Zellport.ini", "[Level0]\nCPU0=Top\n[level1]\ncpu1=Below\n");
    Start({"1", "2", "1,4"});
    ASSERT_TRUE(started);
    EXPECT_EQ(TileName(0), "PC 1");
    EXPECT_EQ(TileName(1), "Below");
    app->savedNames[0] = "Lab";
    app->mainFrame()->close();
    // Sections and keys match whatever their case. The line cpu1 is kept as spelled, the missing
    // keys are added to the same section, and [Level0] is untouched.
    EXPECT_EQ(ReadFile("Zellport.ini"),
              "[Level0]\nCPU0=Top\n[level1]\ncpu1=Below\nCPU0=Lab\nCPU2=PC 3\nCPU3=PC 4\n");
}

TEST_F(Names, OverlongAndJunkValuesAreCutToTheTypedLength) {
    // The length is given because the bytes contain a zero, which would otherwise end the string
    // early.
    std::string junk("\x01\xff\0\x7f[=]\n", 8);
    // The limit is 8 bytes. Each accented letter takes two, so five of them, 10 bytes, are cut to
    // four.
    WriteFile("Zellport.ini", junk + "[Level0]\nCPU0=" + std::string(5000, 'N') + "\nCPU1=\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\n" + junk);
    Start();
    ASSERT_TRUE(started);
    EXPECT_EQ(TileName(0), "NNNNNNNN");
    EXPECT_EQ(app->savedNames[0], "NNNNNNNN");
    EXPECT_EQ(TileName(1), "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9") << "a character is kept whole or not at all";
    EXPECT_EQ(TileName(2), "PC 3");
}

TEST_F(Names, FailedWriteShowsOneMessageNamingTheFile) {
    Start();
    std::filesystem::create_directory(dir / "taken");  // a folder where the file should be
    struct Case {
        std::string iniPath;
        std::string named;
    };
    const Case cases[] = {
        {(dir / "taken").string(), (dir / "taken").string()},
        // A bare name is the current folder's (the fixture's) file.
        {"taken", (dir / "taken").string()},
    };
    for (const Case& c : cases) {
        // Each round must count only its own message.
        messages.clear();
        app->iniPath = c.iniPath;
        app->SaveNames();
        ASSERT_EQ(messages.size(), 1u) << c.iniPath;
        EXPECT_EQ(messages[0].text, "Failed in updating " + c.named + " file");
        EXPECT_EQ(messages[0].caption, "USB Zellport");
        EXPECT_EQ(messages[0].type, 0u);
    }
}

TEST_F(Names, CloseSavesThenStopsTheTimerThenStopsTheWatcher) {
    Start();
    std::filesystem::create_directory(dir / "taken");  // a folder where the file should be
    app->iniPath = (dir / "taken").string();
    bool timerRunningWhileSaving = false;
    int closingWhileSaving = -1;
    // The save is made to fail so that its message gives a moment to look at the program in the
    // middle of closing. The starting values above are the opposite of what is expected, so a hook
    // that never ran fails the test.
    onMessage = [&] {
        timerRunningWhileSaving = app->mainFrame()->TimerRunning();
        closingWhileSaving = app->words().appClosing;
    };
    ASSERT_TRUE(app->mainFrame()->TimerRunning());
    // A failed save does not keep the window open.
    EXPECT_TRUE(app->mainFrame()->close());
    EXPECT_FALSE(messages.empty());
    EXPECT_TRUE(timerRunningWhileSaving);
    EXPECT_EQ(closingWhileSaving, 0);
    EXPECT_FALSE(app->mainFrame()->TimerRunning());
    EXPECT_EQ(app->words().appClosing, 1);
    EXPECT_FALSE(app->mainFrame()->isVisible());
}

}  // namespace
