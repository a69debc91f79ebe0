// zellportctl autostart: the user's XDG autostart entry written and removed, never
// through a link, with an Exec line that runs the program whatever its path holds.
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "cli/AutostartEntry.h"
#include "tests/cli/SimCtlFixture.h"
#include "tests/support/ScopedEnv.h"

namespace zp::cli {
namespace {

// Runs zellportctl autostart in-process with the user's config folder moved into the fixture's
// temporary one, and checks the files it leaves. The fixture tests set XDG_CONFIG_HOME first, run
// the command through Ctl, and read the entry back with Slurp, which gives an empty text for a
// missing file, so an unwritten entry shows as a failed search. The last test needs no simulated
// world and checks the entry's text directly for several program paths.
std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Autostart : public SimCtlFixture {};

TEST_F(Autostart, OnWritesTheEntryOffRemovesIt) {
    // Must come before the first path lookup: without it the command would work on the real config
    // folder of whoever runs the tests.
    ScopedEnv config("XDG_CONFIG_HOME", folder_ + "/config");
    const std::string entry = folder_ + "/config/autostart/org.zellport.Zellport.desktop";
    EXPECT_EQ(AutostartEntryPath(), entry);

    Result r = Ctl(1, {"autostart", "on"});
    ASSERT_EQ(r.code, kCtlDone) << r.err;
    const std::string text = Slurp(entry);
    EXPECT_NE(text.find("[Desktop Entry]\nType=Application\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nExec="), std::string::npos) << text;
    struct stat st{};
    ASSERT_EQ(::stat((folder_ + "/config/autostart").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "a folder made for the entry is the user's alone";

    // A link in the entry's place is replaced, the file it pointed at left alone.
    const std::string other = folder_ + "/someone-elses";
    std::ofstream(other) << "keep";
    // symlink() fails with EEXIST on a name that is taken, so the entry written above has to go
    // first.
    ASSERT_EQ(::unlink(entry.c_str()), 0);
    ASSERT_EQ(::symlink(other.c_str(), entry.c_str()), 0);
    ASSERT_EQ(Ctl(1, {"autostart", "on"}).code, kCtlDone);
    EXPECT_EQ(Slurp(other), "keep");
    // lstat looks at the entry itself; stat would follow a link left in place, find the regular
    // file behind it and pass.
    ASSERT_EQ(::lstat(entry.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));

    r = Ctl(1, {"autostart", "off"});
    EXPECT_EQ(r.code, kCtlDone);
    EXPECT_NE(::access(entry.c_str(), F_OK), 0);
    r = Ctl(1, {"autostart", "off"});
    EXPECT_EQ(r.code, kCtlDone) << "nothing to remove is no error";
    EXPECT_NE(r.out.find("nothing to remove"), std::string::npos);

    EXPECT_EQ(Ctl(1, {"autostart"}).code, kCtlUsage);
    EXPECT_EQ(Ctl(1, {"autostart", "maybe"}).code, kCtlUsage);
}

TEST_F(Autostart, TheEntryCannotBeWrittenWhereNoFolderCanBe) {
    // A plain file where the config folder should be makes creating a folder below it fail even
    // for root, which a permission bit would not.
    std::ofstream(folder_ + "/file") << "";
    ScopedEnv config("XDG_CONFIG_HOME", folder_ + "/file");
    const Result r = Ctl(1, {"autostart", "on"});
    EXPECT_EQ(r.code, kCtlFailed);
    EXPECT_NE(r.err.find("zellportctl autostart: "), std::string::npos) << r.err;
}

TEST(AutostartEntry, ExecIsQuotedForWhatThePathHolds) {
    struct Case {
        const char* program;
        const char* exec;
    };
    // In an Exec line % starts a field code, so a literal one is doubled. A $ needs quotes and a
    // backslash, and the desktop file's own string escaping doubles that backslash, so the file
    // holds two before $HOME.
    const Case cases[] = {
        {"/usr/bin/Zellport", "Exec=/usr/bin/Zellport\n"},
        {"/opt/my apps/Zellport", "Exec=\"/opt/my apps/Zellport\"\n"},
        {"/opt/100%/Zellport", "Exec=/opt/100%%/Zellport\n"},
        {"/opt/$HOME/Zellport", "Exec=\"/opt/\\\\$HOME/Zellport\"\n"},
    };
    for (const Case& c : cases) {
        const std::string text = AutostartEntryText(c.program);
        EXPECT_NE(text.find(c.exec), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace zp::cli
