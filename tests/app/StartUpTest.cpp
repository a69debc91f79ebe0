/*
 * Starts the application inside the test process and checks what start-up makes of its arguments,
 * the environment variables and the folder for its names file. Several tests walk a table and
 * start a fresh application per row, so a row has to end with ExitInstance and then app.reset()
 * before the next one can start under the same window class. Start-up itself only settles the
 * names file's path; closing the main window is what writes the file. Environment changes last for
 * one row or test, and the messages the application would show are collected and checked.
 */
#include <QScreen>
#include <QStringList>

#include <limits.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/AppFixture.h"
#include "app/CMainFrame.h"
#include "model/CUSBDoc.h"
#include "tests/support/ExpectedKindsAndPictures.h"

namespace {

class StartUp : public AppFixture {};

// The arguments behave as if joined with blanks and split again, so {"  1   2", "", "1,4  "} gives
// the same three fields as {"1", "2", "1,4"}. "1\t2" stays one field: its leading digit gives
// level 1, and the port falls back to 0.
TEST_F(StartUp, CommandLineFieldsClassAndTitle) {
    struct Case {
        QStringList arguments;
        std::int32_t hubLevel;
        std::int32_t pcPortNo;
        std::string hubPath;
        // The path's last number less one, as text: "1,4" gives "3" and "1,45" gives "44". For ","
        // nothing follows the comma, which reads as 0 and gives "-1". With no arguments it is also
        // "-1", but with numbers and no path it is empty.
        std::string portNoText;
        // "Zellport" followed by the hub path, so starts with different paths get different
        // classes.
        std::string windowClass;
        // A non-zero level selects the hub form, even -1. Level 0 with a port selects the PC form,
        // and level 0 with port 0 leaves the bare name.
        std::string title;
    };
    const Case cases[] = {
        {{}, 0, 0, "", "-1", "Zellport", "USB Zellport"},
        {{"0", "2"}, 0, 2, "", "", "Zellport", "USB Zellport - PC Port No: 2"},
        {{"1", "2"}, 1, 2, "", "", "Zellport", "USB Zellport - Hub Level: 1 Port No :"},
        {{"1", "2", "1,4"}, 1, 2, "1,4", "3", "Zellport1,4", "USB Zellport - Hub Level: 1 Port No :3"},
        {{"2", "1", "1,4,2,3"}, 2, 1, "1,4,2,3", "2", "Zellport1,4,2,3", "USB Zellport - Hub Level: 2 Port No :2"},
        // Runs of blanks separate like one; tabs do not.
        {{"  1   2", "", "1,4  "}, 1, 2, "1,4", "3", "Zellport1,4", "USB Zellport - Hub Level: 1 Port No :3"},
        {{"1\t2"}, 1, 0, "", "", "Zellport", "USB Zellport - Hub Level: 1 Port No :"},
        // Sign and leading digits only; junk reads as 0; huge values stop at the int32 ends.
        {{"-1x", "+7y", "1,45"}, -1, 7, "1,45", "44", "Zellport1,45", "USB Zellport - Hub Level: -1 Port No :44"},
        {{"abc", "99999999999", ","}, 0, 2147483647, ",", "-1", "Zellport,", "USB Zellport - PC Port No: 2147483647"},
        {{"1", "2", "1,4", "ignored"}, 1, 2, "1,4", "3", "Zellport1,4", "USB Zellport - Hub Level: 1 Port No :3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char('|')).toStdString());
        CSwitchApp& a = Start(c.arguments);
        ASSERT_TRUE(started);
        EXPECT_EQ(a.hubLevel, c.hubLevel);
        EXPECT_EQ(a.pcPortNo, c.pcPortNo);
        EXPECT_EQ(a.hubPath, c.hubPath);
        EXPECT_EQ(a.portNoText, c.portNoText);
        EXPECT_EQ(a.windowClass, c.windowClass);
        EXPECT_EQ(a.mainFrame()->windowTitle().toStdString(), c.title);
        EXPECT_TRUE(a.mainFrame()->TimerRunning());
        // Several rows share the class "Zellport", so this one has to let go of it before the next
        // row starts.
        a.ExitInstance();
        app.reset();
    }
}

TEST_F(StartUp, OverlongTokensAreCutAndThePathIsNotFollowed) {
    std::string longPath;
    while (longPath.size() < 300) longPath += "1,4,";
    // 75 repeats of four characters make 300, and this tail makes 303, well past the 254 that are
    // kept.
    longPath += "1,4";
    CSwitchApp& a = Start({"1", "2", QString::fromStdString(longPath)});
    ASSERT_TRUE(started);
    EXPECT_EQ(a.hubPath.size(), 254u);
    // The class has its own limit: 8 characters of "Zellport" plus 254 of path would be 262, and
    // it stops at 255.
    EXPECT_EQ(a.windowClass.size(), 255u);
    EXPECT_TRUE(a.hubPathCut);
    // A cut path could name a different hub than the one asked for, so it yields no ports at all
    // rather than its first few.
    EXPECT_EQ(a.HubPathPorts(), std::nullopt);
}

// 254 characters are kept whole and followed; one more and the path is cut.
TEST_F(StartUp, AHubPathOfExactly254CharactersIsFollowed) {
    // The four-digit first number makes the length come out even: 6 characters plus 62 times 4 is
    // exactly 254. Starting from "1,4" would step from 251 to 255. It also shows that the first
    // number of a pair may be large.
    std::string path = "1001,4";
    while (path.size() < 254) path += ",1,4";
    ASSERT_EQ(path.size(), 254u);
    for (const std::string& p : {path, "1" + path}) {
        SCOPED_TRACE(p.size());
        CSwitchApp& a = Start({"1", "2", QString::fromStdString(p)});
        ASSERT_TRUE(started);
        EXPECT_EQ(a.hubPath.size(), 254u);
        const bool whole = p.size() == 254;
        EXPECT_EQ(a.hubPathCut, !whole);
        if (whole) {
            // One port for each of the 63 pairs, taken from the pair's second number.
            EXPECT_EQ(a.HubPathPorts(), std::vector<std::int32_t>(63, 4));
        } else {
            EXPECT_EQ(a.HubPathPorts(), std::nullopt);
        }
        a.ExitInstance();
        app.reset();
    }
}

// The second number of each pair is the port and has to lie from 2 to 5, which is why "1,1" and
// "1,6" fail. Parsing is strict here, unlike the command line's numbers: a trailing blank or a
// letter rejects the whole path.
TEST_F(StartUp, HubPathMustBeWholePairsOfDownstreamPorts) {
    struct Case {
        const char* path;
        // An empty list means no hub to pass through, which is valid; nullopt means the path is
        // unusable.
        std::optional<std::vector<std::int32_t>> ports;
    };
    const Case cases[] = {
        {"", std::vector<std::int32_t>{}},
        {"1,4", std::vector<std::int32_t>{4}},
        {"1,4,2,3", std::vector<std::int32_t>{4, 3}},
        {"1,2,2,5", std::vector<std::int32_t>{2, 5}},
        {"1", std::nullopt},
        {"1,4,2", std::nullopt},
        {",", std::nullopt},
        {"1,,", std::nullopt},
        {"1,6", std::nullopt},
        {"1,1", std::nullopt},
        {"1,-4", std::nullopt},
        {"x,4", std::nullopt},
        {"1,4 ", std::nullopt},
        {"1,99999999999", std::nullopt},
    };
    // One application that is never started serves all rows, since the ports are worked out from
    // hubPath at each call.
    CSwitchApp a;
    for (const auto& c : cases) {
        a.hubPath = c.path;
        EXPECT_EQ(a.HubPathPorts(), c.ports) << '"' << c.path << '"';
    }
}

TEST_F(StartUp, OsFamilyFromTheSystemVersion) {
    struct Case {
        const char* version;
        std::int32_t family;
    };
    // In these rows major version 5 stands apart, with 40 for minor 0 and 30 above it. For the
    // others only the minor counts: 0 gives 0, 1 to 89 give 10, and 90 or more give 20. The minor
    // is compared as a whole number, so "4.10" is ten, not one.
    const Case cases[] = {{"5.0", 40}, {"5.1", 30}, {"5.2", 30}, {"4.10", 10}, {"4.90", 20},
                          {"4.0", 0},  {"6.0", 0},  {"6.1", 10}, {"6.89", 10}, {"10.95", 20}};
    const char* saved = std::getenv("ZELLPORT_OS_VERSION");
    // Copied because the setenv calls below may invalidate the pointer getenv returned.
    std::optional<std::string> keep = saved ? std::optional<std::string>(saved) : std::nullopt;
    for (const auto& c : cases) {
        ::setenv("ZELLPORT_OS_VERSION", c.version, 1);
        CSwitchApp a;
        a.DetectOsFamily();
        EXPECT_EQ(a.osFamily, c.family) << c.version;
    }
    if (keep) ::setenv("ZELLPORT_OS_VERSION", keep->c_str(), 1); else ::unsetenv("ZELLPORT_OS_VERSION");
}

TEST_F(StartUp, WithoutASwitchTheWindowOpensEmpty) {
    CSwitchApp& a = Start();
    ASSERT_TRUE(started);
    EXPECT_EQ(a.mainFrame()->switchAttached, nullptr);
    EXPECT_TRUE(a.mainFrame()->isVisible());
    EXPECT_TRUE(messages.empty());
    ASSERT_TRUE(a.iniPath.has_value());
    EXPECT_EQ(*a.iniPath, (dir / "Zellport.ini").string());
    EXPECT_FALSE(std::filesystem::exists(dir / "Zellport.ini")) << "start-up never writes the file";
    EXPECT_EQ(a.pictureList.entries.size(), zp::expected::KeyedPictureCount());
    for (const auto& pc : a.document()->pcs) EXPECT_EQ(pc.slots[0].portIndex, -1);
}

TEST_F(StartUp, ConfigFileIsInTheUsersConfigFolder) {
    const std::string home = (dir / "home").string();
    const std::string xdg = (dir / "xdg").string();
    std::string deep = dir.string();
    // Adds 4 times 71, or 284 characters, to the path while each folder name stays short enough
    // for the file system.
    for (int i = 0; i < 4; ++i) deep += "/" + std::string(70, 'p');
    // Grown until folder and file name together reach PATH_MAX, which leaves no room for the
    // terminating null.
    std::string tooLong = dir.string();
    while (tooLong.size() + std::strlen("/Zellport.ini") < PATH_MAX) tooLong += "/" + std::string(200, 'q');
    struct Case {
        const char* what;
        const char* chosen;  // ZELLPORT_CONFIG_DIR
        const char* config;  // XDG_CONFIG_HOME
        std::string expected;
    };
    // A relative ZELLPORT_CONFIG_DIR is accepted and becomes a full path, while a relative
    // XDG_CONFIG_HOME is skipped in favour of the home folder. In the last row iniPath holds an
    // empty string, which differs from the nullopt it has after ExitInstance.
    const Case cases[] = {
        {"a folder of its own", "chosen", xdg.c_str(), (dir / "chosen" / "Zellport.ini").string()},
        {"the configuration home", nullptr, xdg.c_str(), xdg + "/zellport/Zellport.ini"},
        {"an empty choice is none", "", xdg.c_str(), xdg + "/zellport/Zellport.ini"},
        {"a relative configuration home is ignored", nullptr, "relative", home + "/.config/zellport/Zellport.ini"},
        {"the home folder", nullptr, nullptr, home + "/.config/zellport/Zellport.ini"},
        {"a path past 254 characters is kept whole", deep.c_str(), xdg.c_str(), deep + "/Zellport.ini"},
        {"a path no system call takes: no file at all", tooLong.c_str(), xdg.c_str(), ""},
    };
    ScopedEnv homeEnv("HOME", home);
    for (const auto& c : cases) {
        ScopedEnv chosen("ZELLPORT_CONFIG_DIR", c.chosen);
        ScopedEnv config("XDG_CONFIG_HOME", c.config);
        CSwitchApp& a = Start();
        ASSERT_TRUE(started) << c.what;
        EXPECT_EQ(a.iniPath, std::optional<std::string>(c.expected)) << c.what;
        a.ExitInstance();
        app.reset();
    }
    EXPECT_FALSE(std::filesystem::exists(home)) << "start-up makes no folder";
    EXPECT_FALSE(std::filesystem::exists(xdg));
}

TEST_F(StartUp, FirstWriteMakesThePrivateConfigFolder) {
    const std::filesystem::path xdg = dir / "xdg";
    ScopedEnv chosen("ZELLPORT_CONFIG_DIR", nullptr);
    ScopedEnv config("XDG_CONFIG_HOME", xdg.string());
    CSwitchApp& a = Start();
    ASSERT_TRUE(started);
    // Closing the window triggers the write, and with it the creation of both missing folders.
    a.mainFrame()->close();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ReadFile("xdg/zellport/Zellport.ini"), "[Level0]\nCPU0=PC 1\nCPU1=PC 2\nCPU2=PC 3\nCPU3=PC 4\n");
    for (const auto& folder : {xdg, xdg / "zellport"}) {
        struct stat st{};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
}

// The current folder may be a shared one where anybody left a names file: however long
// the configuration folder's path, that file is never read and never written.
TEST_F(StartUp, NamesFileInTheCurrentFolderIsNeverReadNorWritten) {
    const std::string planted = "[Level0]\nCPU0=EVIL-NAME\n";
    std::filesystem::path deep = dir;
    for (int i = 0; i < 4; ++i) deep /= std::string(70, 'p');
    std::string tooLong = dir.string();
    while (tooLong.size() < PATH_MAX) tooLong += "/" + std::string(200, 'q');
    struct Case {
        const char* what;
        std::string folder;
        bool written;  // the names reach a file of their own
    };
    const Case cases[] = {
        {"a folder path of 300 characters", deep.string(), true},
        {"a folder path past the system's limit", tooLong, false},
    };
    for (const auto& c : cases) {
        // Planted afresh for each row and then opened to everyone for writing, so that if it stays
        // unchanged, permissions cannot be the reason.
        std::ofstream(dir / "Zellport.ini", std::ios::binary) << planted;
        ::chmod((dir / "Zellport.ini").c_str(), 0666);
        ScopedEnv chosen("ZELLPORT_CONFIG_DIR", c.folder);
        // Messages add up across starts, so only this row's may count.
        messages.clear();
        CSwitchApp& a = Start();
        ASSERT_TRUE(started) << c.what;
        EXPECT_EQ(a.document()->pcs[0].name, "PC 1") << c.what;
        a.mainFrame()->close();
        EXPECT_EQ(ReadFile("Zellport.ini"), planted) << c.what;
        if (c.written) {
            EXPECT_TRUE(messages.empty()) << c.what;
            std::ifstream in(deep / "Zellport.ini", std::ios::binary);
            std::stringstream names;
            names << in.rdbuf();
            EXPECT_EQ(names.str(), "[Level0]\nCPU0=PC 1\nCPU1=PC 2\nCPU2=PC 3\nCPU3=PC 4\n") << c.what;
        } else {
            EXPECT_FALSE(messages.empty()) << c.what << ": the names could not be kept";
        }
        a.ExitInstance();
        app.reset();
    }
}

TEST_F(StartUp, ExitHookReleasesTheInstanceAndThePath) {
    CSwitchApp& first = Start();
    ASSERT_TRUE(started);
    // The first application stays alive in app while the second starts, so it is this call, not
    // the destructor, that gives up the class.
    EXPECT_EQ(first.ExitInstance(), 0);
    EXPECT_FALSE(first.iniPath.has_value());
    // The same class can be taken again once the first has let it go.
    CSwitchApp second;
    Record(second);
    EXPECT_TRUE(second.InitInstance());
    second.ExitInstance();
}

TEST_F(StartUp, ClassThatCannotBeRegisteredShowsTheMessage) {
    // Every folder the socket could go in is so deep that no local socket name fits.
    std::string deep = (dir / std::string(120, 'd')).string();
    // The folder exists and is private, leaving its length as the only obstacle: 120 characters in
    // one name already exceed the 108 bytes Linux allows for a socket path.
    std::filesystem::create_directories(deep);
    ::chmod(deep.c_str(), 0700);
    ScopedEnv runtime("XDG_RUNTIME_DIR", deep);
    ScopedEnv temp("TMPDIR", deep);
    ScopedEnv cache("XDG_CACHE_HOME", deep);
    Start();
    EXPECT_FALSE(started);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Class Registration Failed");
    EXPECT_EQ(messages[0].caption, "USB Zellport");
    EXPECT_EQ(messages[0].type, 0u);
    // The class is claimed before the window is made, so a failed claim leaves no window behind.
    EXPECT_EQ(app->mainFrame(), nullptr);
}

}  // namespace
