// The settings watch tells each change of the files or of a folder on the way to them,
// and goes quiet after telling: its own re-watching is no change.
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "monitor/SpoolerSettingsWatch.h"

namespace {

namespace fs = std::filesystem;

bool Readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) == 1;
}

// Waits a little for the next event; true when one came and told a change.
bool Told(SpoolerSettingsWatch& watch) { return Readable(watch.fd(), 1000) && watch.TakeChange(); }

// Nothing more to tell: the descriptor stays quiet (events it still reads tell nothing).
bool Quiet(SpoolerSettingsWatch& watch) {
    for (int i = 0; i < 5; ++i) {
        if (!Readable(watch.fd(), 100)) return true;
        if (watch.TakeChange()) return false;
    }
    return false;
}

TEST(SpoolerSettingsWatch, EachChangeIsToldOnceThroughFoldersThatComeAndGo) {
    char pattern[] = "/tmp/zpsettings.XXXXXX";
    ASSERT_TRUE(::mkdtemp(pattern));
    const fs::path home(pattern);
    const fs::path cups = home / ".cups";
    SpoolerSettingsWatch watch({(cups / "lpoptions").string()});
    ASSERT_GE(watch.fd(), 0);
    EXPECT_TRUE(Quiet(watch));

    fs::create_directory(cups);  // the folder comes: watched from now on
    EXPECT_TRUE(Told(watch));
    EXPECT_TRUE(Quiet(watch));
    std::ofstream(cups / "lpoptions") << "Default A\n";
    EXPECT_TRUE(Told(watch));
    EXPECT_TRUE(Quiet(watch));
    std::ofstream(cups / "other") << "x\n";  // not a settings file
    EXPECT_TRUE(Quiet(watch));

    fs::remove_all(cups);  // the folder goes: waited for in its parent again
    EXPECT_TRUE(Told(watch));
    EXPECT_TRUE(Quiet(watch));
    fs::create_directory(cups);
    EXPECT_TRUE(Told(watch));
    EXPECT_TRUE(Quiet(watch));
    fs::remove_all(home);
}

// A file two folders away from any that exists, as a server's socket under a run folder
// not yet made, and its folder moved away (the watch would follow the folder).
TEST(SpoolerSettingsWatch, AFileFarFromAnyFolderAndAFolderMovedAwayAreWaitedFor) {
    char pattern[] = "/tmp/zpsettings.XXXXXX";
    ASSERT_TRUE(::mkdtemp(pattern));
    const fs::path root(pattern);
    const fs::path run = root / "run";
    const fs::path cups = run / "cups";
    SpoolerSettingsWatch watch({(cups / "cups.sock").string()});
    ASSERT_GE(watch.fd(), 0);
    EXPECT_TRUE(Quiet(watch));
    fs::create_directory(run);
    EXPECT_TRUE(Told(watch));
    fs::create_directory(cups);
    EXPECT_TRUE(Told(watch));
    EXPECT_TRUE(Quiet(watch));
    std::ofstream(cups / "cups.sock") << "x\n";
    EXPECT_TRUE(Told(watch));

    fs::rename(cups, run / "cups.old");
    EXPECT_TRUE(Told(watch));
    EXPECT_TRUE(Quiet(watch));
    std::ofstream(run / "cups.old/cups.sock") << "y\n";  // no longer the file's folder
    EXPECT_TRUE(Quiet(watch));
    fs::create_directory(cups);
    EXPECT_TRUE(Told(watch));
    std::ofstream(cups / "cups.sock") << "z\n";
    EXPECT_TRUE(Told(watch));
    EXPECT_TRUE(Quiet(watch));
    fs::remove_all(root);
}

}  // namespace
