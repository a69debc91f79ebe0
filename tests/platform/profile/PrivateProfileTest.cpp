/*
 * Runs the profile read and write functions against real files in the fixture's temporary folder.
 * Most tests lay down exact bytes with WriteText, make one or more calls, then compare a value
 * through Get or the whole file through ReadText, so a change to a line that was not edited shows
 * up too. A write returns 1 when done and 0 when refused or failed, and after a 0 the tests expect
 * the old bytes to be still there.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <random>
#include <thread>
#include <vector>
#include <sstream>
#include <string>

#include "platform/profile/PrivateProfile.h"
#include "tests/platform/profile/ProfileFixture.h"

namespace fs = std::filesystem;

namespace {

class PrivateProfile : public ProfileFixture {};

TEST_F(PrivateProfile, ReadsLikeTheProfileApi) {
    // The lines end in CRLF, so the '\r' has to go along with the blanks after Office, and CPU2
    // has to read as empty.
    WriteText("; names\r\n[level0]\r\n  cpu0 =  Office  \r\nCPU1=\"Lab 2\"\r\nCPU2=\r\nnot a key\r\n"
              "[Other]\r\nCPU0=elsewhere\r\n[LEVEL0]\r\nCPU3=second section is shadowed\r\n");
    struct Case {
        const char* section;
        const char* key;
        std::string expected;
    };
    const Case cases[] = {
        {"Level0", "CPU0", "Office"},     // case-insensitive, blanks trimmed
        {"LEVEL0", "cpu1", "Lab 2"},      // enclosing quotes dropped
        {"Level0", "CPU2", ""},           // present but empty is not the default
        {"Level0", "CPU3", "none"},       // only the first section of a name counts
        {"Level0", "not a key", "none"},  // a line without '=' is no key
        {"Other", "CPU0", "elsewhere"},
        {"Level1", "CPU0", "none"},
    };
    for (const auto& c : cases) EXPECT_EQ(Get(c.section, c.key), c.expected) << c.section << "/" << c.key;
    // A null default stands for empty text when the key is missing.
    EXPECT_EQ(Get("Level0", "CPU9", nullptr), "");
}

TEST_F(PrivateProfile, MissingFileReadsDefaults) {
    EXPECT_EQ(Get("Level0", "CPU0", "PC 1"), "PC 1");
    EXPECT_FALSE(fs::exists(path)) << "reading never creates the file";
}

TEST_F(PrivateProfile, OverlongValuesAndBinaryJunkStayInsideTheBuffer) {
    std::string junk;
    // The fixed seed gives the same junk on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>(random() & 0xff);
    WriteText(junk + "\n[Level0]\nCPU0=" + std::string(10000, 'x') + "\nCPU1=ok\n" + junk);
    // Get passes a size of 255 unless told otherwise, and one byte goes to the terminator: 254
    // characters remain here, 8 for a size of 9 and none for a size of 1.
    EXPECT_EQ(Get("Level0", "CPU0"), std::string(254, 'x'));
    EXPECT_EQ(Get("Level0", "CPU0", "", 9), std::string(8, 'x'));
    EXPECT_EQ(Get("Level0", "CPU0", "", 1), "");
    EXPECT_EQ(Get("Level0", "CPU1"), "ok");

    ASSERT_EQ(zp::WritePrivateProfileStringA("Level0", "CPU1", "new", path.c_str()), 1);
    std::string after = ReadText();
    EXPECT_EQ(after.substr(0, junk.size()), junk) << "bytes the reader cannot use are kept";
    EXPECT_EQ(Get("Level0", "CPU1"), "new");
}

TEST_F(PrivateProfile, WriteCreatesTheFileThenEditsInPlace) {
    ASSERT_EQ(zp::WritePrivateProfileStringA("Level0", "CPU0", "PC 1", path.c_str()), 1);
    EXPECT_EQ(ReadText(), "[Level0]\nCPU0=PC 1\n");

    WriteText("; keep me\n[level0]\ncpu0=old\n\n; trailing comment\n[Level1]\nCPU0=other\njunk line\n");
    ASSERT_EQ(zp::WritePrivateProfileStringA("Level0", "CPU0", "Office", path.c_str()), 1);
    ASSERT_EQ(zp::WritePrivateProfileStringA("LEVEL0", "CPU1", "Lab", path.c_str()), 1);
    ASSERT_EQ(zp::WritePrivateProfileStringA("Level2", "CPU0", "new", path.c_str()), 1);
    // The value is replaced but cpu0 keeps its spelling. CPU1 goes right after the section's last
    // key, ahead of the blank line and the comment, and the unknown Level2 is added at the end.
    EXPECT_EQ(ReadText(),
              "; keep me\n[level0]\ncpu0=Office\nCPU1=Lab\n\n; trailing comment\n[Level1]\nCPU0=other\n"
              "junk line\n[Level2]\nCPU0=new\n");
}

TEST_F(PrivateProfile, KeepsWindowsLineEndsAndAMissingFinalLineEnd) {
    WriteText("[Level0]\r\nCPU0=a");
    ASSERT_EQ(zp::WritePrivateProfileStringA("Level0", "CPU1", "b", path.c_str()), 1);
    // The first line's CRLF now parts the two keys, and the last line still has no line end.
    EXPECT_EQ(ReadText(), "[Level0]\r\nCPU0=a\r\nCPU1=b");
}

TEST_F(PrivateProfile, MixedLineEndsAreKeptOnLinesNotEdited) {
    // The first line decides what added lines end with; every other line keeps its own.
    WriteText("[Level0]\nCPU0=a\r\r\nCPU1=b\r\n; note\n[Level1]\r\nCPU0=c");
    ASSERT_EQ(zp::WritePrivateProfileStringA("Level0", "CPU1", "B", path.c_str()), 1);
    ASSERT_EQ(zp::WritePrivateProfileStringA("Level1", "CPU1", "d", path.c_str()), 1);
    // CPU1=B keeps its own CRLF. CPU0=c had no line end and gets the first line's '\n' once CPU1=d
    // follows it.
    EXPECT_EQ(ReadText(), "[Level0]\nCPU0=a\r\r\nCPU1=B\r\n; note\n[Level1]\r\nCPU0=c\nCPU1=d");
    EXPECT_EQ(Get("Level0", "CPU0"), "a\r") << "a stray carriage return is part of the value, and stays";

    // So is one at the very end of a file without a final line end, once a line follows it.
    WriteText("[Level0]\nCPU0=a\r");
    // Adding a bare '\n' after "a\r" would form a CRLF, and the '\r' would be lost from the value
    // when read back.
    ASSERT_EQ(zp::WritePrivateProfileStringA("Level0", "CPU1", "b", path.c_str()), 1);
    EXPECT_EQ(Get("Level0", "CPU0"), "a\r");
    EXPECT_EQ(Get("Level0", "CPU1"), "b");
}

TEST_F(PrivateProfile, NullValueRemovesKeyAndNullKeyRemovesSection) {
    WriteText("[A]\nx=1\ny=2\n[B]\nz=3\n");
    // Removal matches names without regard to case, as reading does.
    ASSERT_EQ(zp::WritePrivateProfileStringA("a", "X", nullptr, path.c_str()), 1);
    ASSERT_EQ(zp::WritePrivateProfileStringA("b", nullptr, nullptr, path.c_str()), 1);
    EXPECT_EQ(ReadText(), "[A]\ny=2\n");
}

TEST_F(PrivateProfile, NullSectionOrKeyListsNames) {
    WriteText("[A]\nx=1\nyy=2\n[B]\n");
    // Each name carries its own '\0'. The length is given because a plain literal would end at the
    // first one, and the returned count leaves out the list's final terminator.
    EXPECT_EQ(Get(nullptr, nullptr), std::string("A\0B\0", 4));
    EXPECT_EQ(Get("A", nullptr), std::string("x\0yy\0", 5));
    // Cut short: still two terminators inside the buffer.
    EXPECT_EQ(Get("A", nullptr, "", 4), std::string("x\0y", 3).substr(0, 2));
    // "A\0B\0" and the list's own terminator take exactly 5 bytes; one fewer cuts B.
    EXPECT_EQ(Get(nullptr, nullptr, "", 5), std::string("A\0B\0", 4));
    EXPECT_EQ(Get(nullptr, nullptr, "", 4), std::string("A\0", 2));
}

TEST_F(PrivateProfile, RefusesTextThatWouldBreakTheLines) {
    WriteText("[Level0]\nCPU0=a\n");
    const std::string before = ReadText();
    // Written as is, this value would end its line and open a section of its own. In the calls
    // below, '=' would cut the key short, ']' closes a section header, and a key of blanks trims
    // to nothing.
    EXPECT_EQ(zp::WritePrivateProfileStringA("Level0", "CPU0", "x\n[Evil]\nk=v", path.c_str()), 0);
    EXPECT_EQ(zp::WritePrivateProfileStringA("Level0", "CP=U0", "x", path.c_str()), 0);
    EXPECT_EQ(zp::WritePrivateProfileStringA("Lev]el0", "CPU0", "x", path.c_str()), 0);
    EXPECT_EQ(zp::WritePrivateProfileStringA("Level0\n", "CPU0", "x", path.c_str()), 0);
    EXPECT_EQ(zp::WritePrivateProfileStringA("Level0", "  ", "x", path.c_str()), 0);
    EXPECT_EQ(ReadText(), before);
}

TEST_F(PrivateProfile, FailedWriteReportsZeroAndLeavesTheFileAlone) {
    // The parent folder is missing here, and the write does not create it.
    EXPECT_EQ(zp::WritePrivateProfileStringA("Level0", "CPU0", "x", (dir / "no" / "such.ini").c_str()), 0);
    EXPECT_EQ(zp::WritePrivateProfileStringA("Level0", "CPU0", "x", dir.c_str()), 0) << "a directory";
    EXPECT_EQ(zp::WritePrivateProfileStringA("Level0", "CPU0", "x", ""), 0);


    // A read-only file is not replaced behind its back, whoever writes.
    WriteText("[Level0]\nCPU0=a\n");
    ::chmod(path.c_str(), 0444);
    EXPECT_EQ(zp::WritePrivateProfileStringA("Level0", "CPU0", "x", path.c_str()), 0);
    EXPECT_EQ(ReadText(), "[Level0]\nCPU0=a\n");
    ::chmod(path.c_str(), 0644);

    // A write cut short (here by the file-size limit, which binds root too) must leave
    // the old file whole and no temporary behind.
    WriteText("[Level0]\nCPU0=a\n");
    struct rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the limit raises SIGXFSZ, which by default ends the process. Ignored, it turns into
    // a write that fails with EFBIG.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // The old text is 16 bytes and the new one 115, so a write can start but not finish. Only the
    // soft limit is lowered, because raising it again needs no privilege.
    small.rlim_cur = 32;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit binds the whole process, so the result is checked only after the limit and the
    // handler are restored.
    int result = zp::WritePrivateProfileStringA("Level0", "CPU0", std::string(100, 'b').c_str(), path.c_str());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadText(), "[Level0]\nCPU0=a\n");
    // The two entries are the names file and the fixture's runtime folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << "no temporary left";
    EXPECT_TRUE(fs::is_empty(runtime)) << "no lock left";
}

TEST_F(PrivateProfile, WritersAtTheSameTimeLoseNoKey) {
    constexpr int kWriters = 8;
    constexpr int kKeys = 25;
    // Appended piece by piece: GCC 12 at -O3 misreads "K" + std::string as overlapping copies.
    auto KeyName = [](int w, int k) {
        std::string key(1, 'K');
        key += std::to_string(w);
        key += '_';
        key += std::to_string(k);
        return key;
    };
    std::vector<std::thread> writers;
    std::atomic<int> failures{0};
    for (int w = 0; w < kWriters; ++w) {
        // w is captured by value because the loop goes on changing it while the threads run. The
        // rest may be references, since the threads are joined before those go away.
        writers.emplace_back([&, w] {
            for (int k = 0; k < kKeys; ++k) {
                const std::string key = KeyName(w, k);
                // No file exists at the start, so the writers also compete to create it.
                if (zp::WritePrivateProfileStringA("Level0", key.c_str(), "v", path.c_str()) == 0) ++failures;
            }
        });
    }
    for (auto& t : writers) t.join();
    EXPECT_EQ(failures, 0);
    for (int w = 0; w < kWriters; ++w) {
        for (int k = 0; k < kKeys; ++k) {
            // Had two writers started from the same old text, the later one would drop the other's
            // key although both returned 1. Reading back all 8 * 25 = 200 keys shows that.
            const std::string key = KeyName(w, k);
            ASSERT_EQ(Get("Level0", key.c_str()), "v") << key;
        }
    }
}

TEST_F(PrivateProfile, WritesThroughASymbolicLinkAndKeepsTheMode) {
    std::string real = (dir / "real.ini").string();
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the mode changes.
    std::ofstream(real) << "[Level0]\n";
    ::chmod(real.c_str(), 0640);
    fs::create_symlink(real, path);
    ASSERT_EQ(zp::WritePrivateProfileStringA("Level0", "CPU0", "x", path.c_str()), 1);
    // Renaming a new file onto path would have replaced the link itself.
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(Get("Level0", "CPU0"), "x");
    struct stat st{};
    // stat is given the real file, whose mode would differ if a replacement had been created with
    // default permissions.
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

}  // namespace
