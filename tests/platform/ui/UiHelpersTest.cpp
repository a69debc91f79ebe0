/*
 * Checks how the desktop helpers name the single-instance socket, search PATH, start programs and
 * find the manual. Each test builds the files it needs in a temporary folder of its own and steers
 * the helpers through environment variables. Those changes are made with ScopedEnv in nested
 * blocks, and the later checks count on each one ending with its block. Nothing is carried from
 * one test to the next.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <QDir>

#include "platform/ui/HelpOpener.h"
#include "platform/ui/ProcessLaunch.h"
#include "platform/ui/SingleInstance.h"
#include "tests/support/ScopedEnv.h"

namespace fs = std::filesystem;

namespace {

class UiHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "uiXXXXXX").string();
        // mkdtemp replaces the X's in the string's own buffer, so dir is taken from pattern only
        // afterwards. A failure here skips the test body.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    // A new file from ofstream has no execute permission, hence the chmod. The search tests only
    // look at the file and never run it.
    void Executable(const fs::path& path) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "#!/bin/sh\n";
        ::chmod(path.c_str(), 0755);
    }
    fs::path dir;
};

// The path must change with the class, the display and the scope, and stay the same for everything
// else. Otherwise two programs would share an instance, or one would fail to find its own.
TEST_F(UiHelpers, SocketNameSeparatesClassDisplayAndScope) {
    using zp::ui::SingleInstance;
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.c_str());
    ScopedEnv display("DISPLAY", ":5");
    const std::string base = zp::ui::SingleInstance::SocketPath("Zellport");
    // rfind from position 0 can match only at the start, so this tests a prefix. It also fixes
    // that the class appears in lower case.
    EXPECT_EQ(base.rfind(dir.string() + "/zellport-", 0), 0u);
    EXPECT_NE(zp::ui::SingleInstance::SocketPath("Zellport1,4"), base);
    {
        ScopedEnv screen("DISPLAY", ":5.1");  // another screen of the same display is the same session
        EXPECT_EQ(zp::ui::SingleInstance::SocketPath("Zellport"), base);
    }
    {
        ScopedEnv other("DISPLAY", ":6");
        EXPECT_NE(zp::ui::SingleInstance::SocketPath("Zellport"), base);
    }
    // Two simulated computers on one display are two instances; the environment alone
    // never changes the identity, so several apps in one process can differ.
    EXPECT_EQ(SingleInstance::Identity("Zellport", ""), "Zellport");
    // The two scopes differ only in their last character, so a path that shortened or dropped the
    // scope would make them equal.
    const std::string pc1 = SingleInstance::SocketPath(SingleInstance::Identity("Zellport", "sim:/w.json:1"));
    const std::string pc2 = SingleInstance::SocketPath(SingleInstance::Identity("Zellport", "sim:/w.json:2"));
    EXPECT_NE(pc1, base);
    EXPECT_NE(pc1, pc2);
    {
        ScopedEnv sim("ZELLPORT_SIM_PC", "2");
        EXPECT_EQ(SingleInstance::SocketPath("Zellport"), base);
    }
}

TEST_F(UiHelpers, FindOnPathSkipsRelativeEntries) {
    Executable(dir / "rel" / "tool");
    Executable(dir / "abs" / "tool");
    fs::create_directories(dir / "plain");
    std::ofstream(dir / "plain" / "tool") << "not executable";
    // Four entries in order: a relative one, an empty one, which by convention means the current
    // folder, one whose tool is not executable, and the one that should win.
    const std::string path = "rel::" + (dir / "plain").string() + ":" + (dir / "abs").string();
    fs::path previous = fs::current_path();
    // From here rel/tool really exists, so a search that honoured relative entries would return it
    // first. The current folder belongs to the whole process and is put back at the end.
    fs::current_path(dir);
    ScopedEnv env("PATH", path.c_str());
    EXPECT_EQ(zp::ui::FindOnPath("tool"), (dir / "abs" / "tool").string());
    EXPECT_EQ(zp::ui::FindOnPath("missing"), "");
    // abs/tool exists below the current folder too, so the empty result comes from the slash in
    // the name.
    EXPECT_EQ(zp::ui::FindOnPath("abs/tool"), "") << "names only, never paths";
    fs::current_path(previous);
}

TEST_F(UiHelpers, LaunchDetachedNeedsAnAbsoluteProgram) {
    EXPECT_FALSE(zp::ui::LaunchDetached("true", {}));
    EXPECT_FALSE(zp::ui::LaunchDetached((dir / "missing").string(), {}));
    // The arguments arrive as they are, without a shell.
    const fs::path out = dir / "args";
    const std::string script = (dir / "record").string();
    // The script ends each argument with a bar and writes to a temporary name first. The rename
    // makes the file appear complete, so the loop below cannot read half of it.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$@\" > " << out.string() << ".tmp && mv " << out.string()
                          << ".tmp " << out.string() << "\n";
    ::chmod(script.c_str(), 0755);
    // A shell would split the first argument, expand the second and strip the quotes from the
    // third.
    ASSERT_TRUE(zp::ui::LaunchDetached(script, {"a b", "$HOME", "'q'"}));
    // The launch does not wait for the program, so the file is awaited for up to 200 times 10 ms,
    // about two seconds.
    for (int i = 0; i < 200 && !fs::exists(out); ++i) ::usleep(10000);
    std::ifstream in(out);
    std::string got;
    std::getline(in, got);
    EXPECT_EQ(got, "a b|$HOME|'q'|");
}

TEST_F(UiHelpers, ManualIsFoundInstalledThenInTheBuildTreeOrWhereTheEnvironmentSays) {
    // A value inherited from the surrounding environment would override both folders tested below.
    ScopedEnv unset("ZELLPORT_HELP_DIR", nullptr);
    const fs::path bin = dir / "prefix" / "bin";
    fs::create_directories(bin);
    EXPECT_EQ(zp::ui::ManualContentsPage(bin.string()), "") << "no manual anywhere";
    fs::create_directories(bin / "help" / "index.html");
    EXPECT_EQ(zp::ui::ManualContentsPage(bin.string()), "") << "a folder is no page";
    fs::remove_all(bin / "help");
    fs::create_directories(bin / "help");
    std::ofstream(bin / "help" / "index.html") << "<title>build</title>";
    EXPECT_EQ(zp::ui::ManualContentsPage(bin.string()), (bin / "help" / "index.html").string());
    const fs::path installed = dir / "prefix" / "share" / "zellport" / "help";
    fs::create_directories(installed);
    std::ofstream(installed / "index.html") << "<title>installed</title>";
    // Both pages exist by now, so this shows that the installed one, reached from bin through
    // ../share, comes before the build tree's.
    EXPECT_EQ(zp::ui::ManualContentsPage(bin.string()), (installed / "index.html").string());
    {
        // Where the environment points is the only place looked at.
        ScopedEnv chosen("ZELLPORT_HELP_DIR", (dir / "elsewhere").c_str());
        EXPECT_EQ(zp::ui::ManualContentsPage(bin.string()), "");
        fs::create_directories(dir / "elsewhere");
        std::ofstream(dir / "elsewhere" / "index.html") << "<title>chosen</title>";
        EXPECT_EQ(zp::ui::ManualContentsPage(bin.string()), (dir / "elsewhere" / "index.html").string());
    }
    // An empty page is what ManualContentsPage returns when it finds nothing, and ShowManual must
    // report that as failure.
    EXPECT_FALSE(zp::ui::ShowManual(nullptr, ""));
}

}  // namespace
