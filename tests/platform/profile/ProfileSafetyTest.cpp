// Writes that keep a file's owner and mode, refuse what another user planted and never
// wait without bound; reads that refuse a file no names file could be.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <future>
#include <string>

#include "platform/profile/ProfileLock.h"
#include "platform/profile/ProfileText.h"
#include "platform/profile/ProfileWrite.h"
#include "tests/platform/profile/ProfileFixture.h"
#include "tests/support/OtherUser.h"

namespace fs = std::filesystem;

namespace {

class ProfileSafety : public ProfileFixture {
protected:
    int Write(const char* key, const char* value) {
        return zp::WritePrivateProfileStringA("Level0", key, value, path.c_str());
    }
    // A runtime folder of the second user's own, for the lock of its writes.
    std::string OtherUsersRuntime() {
        fs::path folder = dir / "run-other";
        fs::create_directories(folder);
        EXPECT_EQ(::chown(folder.c_str(), kOtherUid, kOtherGid), 0);
        ::chmod(folder.c_str(), 0700);
        return folder.string();
    }
    // Writes key=value as the second user; the write's result.
    int WriteAsOtherUser(const char* key, const char* value) {
        const std::string folder = OtherUsersRuntime();
        return RunAsOtherUser([&] {
            ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
            return Write(key, value);
        });
    }
};

// Another program creates the file after the writer found none and before it creates
// one: that file is the other program's, and the write reports the change instead of
// putting its own text in that file's place.
TEST_F(ProfileSafety, AFileThatAppearsBetweenTheCheckAndTheCreateIsLeftUntouched) {
    const std::optional<zp::profile::WriteTarget> target = zp::profile::ResolveWriteTarget(path);
    ASSERT_TRUE(target);
    ASSERT_FALSE(target->exists);
    const std::string theirs = "[Other]\nkey=theirs\n";
    WriteText(theirs);
    const zp::profile::WriteResult result = zp::profile::WriteProfileTarget(
        *target, [](const std::string&) { return std::optional<std::string>("[Level0]\nCPU0=Desk\n"); });
    EXPECT_EQ(result, zp::profile::WriteResult::Moved);
    EXPECT_EQ(ReadText(), theirs);
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

TEST_F(ProfileSafety, WriteKeepsOwnerGroupModeAndOtherNames) {
    SKIP_UNLESS_OTHER_USER_POSSIBLE();
    const uid_t me = ::geteuid();
    struct Case {
        const char* what;
        uid_t owner;
        gid_t group;
        mode_t mode;
        bool secondName;
    };
    const Case cases[] = {
        {"another user's file that we may write", kOtherUid, kOtherGid, 0666, false},
        {"our file in another group", me, kOtherGid, 0640, false},
        {"our file with a second hard link", me, ::getegid(), 0644, true},
        {"our own plain file", me, ::getegid(), 0600, false},
    };
    const std::string second = (dir / "second.ini").string();
    for (const auto& c : cases) {
        WriteText("[Level0]\nCPU0=old\n");
        ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        if (c.secondName) {
            ASSERT_EQ(::link(path.c_str(), second.c_str()), 0);
        }

        EXPECT_EQ(Write("CPU0", "new"), 1) << c.what;
        struct stat st = StatOf(path);
        EXPECT_EQ(st.st_uid, c.owner) << c.what;
        EXPECT_EQ(st.st_gid, c.group) << c.what;
        EXPECT_EQ(st.st_mode & 07777, c.mode) << c.what;
        EXPECT_EQ(ReadText(), "[Level0]\nCPU0=new\n") << c.what;
        if (c.secondName) {
            EXPECT_EQ(ReadTextAt(second), "[Level0]\nCPU0=new\n") << c.what << ": the other name sees it";
        }
        fs::remove(path);
        fs::remove(second);
    }
}

TEST_F(ProfileSafety, FileInAFolderTheWriterCannotChangeIsWrittenInPlace) {
    SKIP_UNLESS_OTHER_USER_POSSIBLE();
    // The folder is root's; the file is the second user's, who may write it but not
    // create a file beside it.
    WriteText("[Level0]\nCPU0=old\n");
    ASSERT_EQ(::chown(path.c_str(), kOtherUid, kOtherGid), 0);
    ::chmod(path.c_str(), 0644);
    const ino_t inode = StatOf(path).st_ino;
    EXPECT_EQ(WriteAsOtherUser("CPU0", "new"), 1);
    EXPECT_EQ(ReadText(), "[Level0]\nCPU0=new\n");
    EXPECT_EQ(StatOf(path).st_ino, inode);
    EXPECT_EQ(StatOf(path).st_uid, kOtherUid);
}

TEST_F(ProfileSafety, FileWrittenOnceByRootStaysTheUsersOwn) {
    SKIP_UNLESS_OTHER_USER_POSSIBLE();
    // The user's own folder and file; root writes it once (a start with sudo), then the
    // user goes on writing it.
    fs::path home = dir / "home";
    fs::create_directory(home);
    ASSERT_EQ(::chown(home.c_str(), kOtherUid, kOtherGid), 0);
    path = (home / "Zellport.ini").string();
    WriteText("[Level0]\nCPU0=old\n");
    ASSERT_EQ(::chown(path.c_str(), kOtherUid, kOtherGid), 0);
    ::chmod(path.c_str(), 0644);

    EXPECT_EQ(Write("CPU0", "by root"), 1);
    EXPECT_EQ(StatOf(path).st_uid, kOtherUid);
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0644u);
    EXPECT_EQ(WriteAsOtherUser("CPU1", "by user"), 1);
    EXPECT_EQ(ReadText(), "[Level0]\nCPU0=by root\nCPU1=by user\n");
}

// A names file that someone else left where ours is looked for (here: root's, open to
// all) names none of our computers and takes none of our names.
TEST_F(ProfileSafety, AnotherUsersFileIsNeitherReadNorWritten) {
    SKIP_UNLESS_OTHER_USER_POSSIBLE();
    fs::path shared = dir / "shared";
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    path = (shared / "Zellport.ini").string();
    const std::string planted = "[Level0]\nCPU0=EVIL-NAME\n";
    WriteText(planted);
    ::chmod(path.c_str(), 0666);
    const std::string folder = OtherUsersRuntime();
    EXPECT_EQ(RunAsOtherUser([&] {
                  ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
                  char value[32] = {};
                  zp::GetPrivateProfileStringA("Level0", "CPU0", "PC 1", value, sizeof value, path.c_str());
                  return std::string(value) == "PC 1" ? 0 : 1;
              }),
              0)
        << "read as the default";
    EXPECT_EQ(WriteAsOtherUser("CPU0", "mine"), 0);
    EXPECT_EQ(ReadText(), planted);
    EXPECT_EQ(StatOf(path).st_uid, ::geteuid());
}

TEST_F(ProfileSafety, NeverWritesThroughALinkToAnotherOwnersFile) {
    SKIP_UNLESS_OTHER_USER_POSSIBLE();
    const uid_t me = ::geteuid();
    // Links go in a folder everyone may write to, as a planted one would.
    fs::path shared = dir / "shared";
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    path = (shared / "Zellport.ini").string();
    const std::string victim = (dir / "victim").string();
    struct Case {
        const char* what;
        uid_t linkOwner;
        uid_t owner;
        gid_t group;
        mode_t mode;
        bool victimExists;
    };
    const Case cases[] = {
        {"another user's link to our own file", kOtherUid, me, ::getegid(), 0644, true},
        {"another user's link to a file only root and a group may read", kOtherUid, me, kOtherGid, 0640, true},
        {"our link to another user's file", me, kOtherUid, kOtherGid, 0666, true},
        {"another user's link to no file yet", kOtherUid, me, ::getegid(), 0644, false},
    };
    for (const auto& c : cases) {
        if (c.victimExists) {
            WriteTextAt(victim, "# not a names file\n");
            ASSERT_EQ(::chown(victim.c_str(), c.owner, c.group), 0);
            ASSERT_EQ(::chmod(victim.c_str(), c.mode), 0);
        }
        ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
        ASSERT_EQ(::lchown(path.c_str(), c.linkOwner, static_cast<gid_t>(-1)), 0);

        EXPECT_EQ(Write("CPU0", "x"), 0) << c.what;
        EXPECT_TRUE(fs::is_symlink(path)) << c.what;
        if (c.victimExists) {
            EXPECT_EQ(ReadTextAt(victim), "# not a names file\n") << c.what;
            struct stat st = StatOf(victim);
            EXPECT_EQ(st.st_uid, c.owner) << c.what;
            EXPECT_EQ(st.st_gid, c.group) << c.what;
            EXPECT_EQ(st.st_mode & 07777, c.mode) << c.what;
        } else {
            EXPECT_FALSE(fs::exists(victim)) << c.what;
        }
        fs::remove(path);
        fs::remove(victim);
    }
}

TEST_F(ProfileSafety, FileLargerThanAMebibyteIsNeitherReadNorTouched) {
    const std::string head = "[Level0]\nCPU0=big\n";
    struct Case {
        const char* what;
        off_t size;
    };
    const Case cases[] = {
        {"one byte over", static_cast<off_t>(zp::profile::kMaxProfileBytes) + 1},
        {"64 GiB, sparse", off_t{64} << 30},
    };
    for (const auto& c : cases) {
        WriteText(head);
        if (::truncate(path.c_str(), c.size) != 0) {
            ADD_FAILURE() << c.what << ": this file system cannot hold the file";
            continue;
        }
        const struct stat before = StatOf(path);
        EXPECT_EQ(Get("Level0", "CPU0"), "none") << c.what << ": reads as defaults";
        EXPECT_EQ(Write("CPU0", "x"), 0) << c.what;
        const struct stat after = StatOf(path);
        EXPECT_EQ(after.st_size, c.size) << c.what;
        EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << c.what;
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec) << c.what;
        fs::remove(path);
    }

    // Exactly at the limit the file is read and may be edited, as long as the result
    // stays within it.
    std::string edge = head + ";";
    edge += std::string(zp::profile::kMaxProfileBytes - edge.size() - 1, '-') + "\n";
    ASSERT_EQ(edge.size(), zp::profile::kMaxProfileBytes);
    WriteText(edge);
    EXPECT_EQ(Get("Level0", "CPU0"), "big");
    EXPECT_EQ(Write("CPU0", "b"), 1);
    const std::string shrunk = ReadText();
    EXPECT_EQ(Write("CPU1", "grows past the limit"), 0);
    EXPECT_EQ(ReadText(), shrunk);
}

TEST_F(ProfileSafety, FifoInTheFilesPlaceIsNeitherWaitedForNorWritten) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
    EXPECT_EQ(Get("Level0", "CPU0"), "none");
    EXPECT_EQ(Write("CPU0", "x"), 0);
}

TEST_F(ProfileSafety, AnotherUserHoldingTheFolderDoesNotStallTheWrite) {
    SKIP_UNLESS_OTHER_USER_POSSIBLE();
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const std::string folder = dir.string();
    pid_t holder = StartAsOtherUser([&] {
        ::alarm(30);  // never outlives a broken test
        ::close(release[1]);
        ::close(ready[0]);
        int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) return 1;
        char byte = 1;
        if (::write(ready[1], &byte, 1) != 1) return 1;
        ::read(release[0], &byte, 1);  // until the test lets go
        return 0;
    });
    ::close(ready[1]);
    ::close(release[0]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the other user holds the folder";

    auto write = std::async(std::launch::async, [&] { return Write("CPU0", "x"); });
    const bool finished = write.wait_for(std::chrono::seconds(8)) == std::future_status::ready;
    ::close(release[1]);  // lets a stalled write go on, so the test ends either way
    EXPECT_TRUE(finished) << "the write waited for another user's lock";
    EXPECT_EQ(write.get(), 1);
    EXPECT_EQ(WaitForOtherUser(holder), 0);
    ::close(ready[0]);
}

TEST_F(ProfileSafety, LockStillHeldAfterAFewSecondsFailsTheWrite) {
    WriteText("[Level0]\nCPU0=old\n");
    zp::profile::ProfileLock other(path, std::chrono::milliseconds(0));
    ASSERT_TRUE(other.held());
    const std::string lock = zp::profile::ProfileLock::PathFor(path);
    EXPECT_EQ(lock.rfind(runtime.string() + "/", 0), 0u) << lock << ": in the private runtime folder";
    if (CanActAsOtherUser()) {
        EXPECT_EQ(RunAsOtherUser([&] { return ::open(lock.c_str(), O_RDONLY) < 0 ? 0 : 1; }), 0)
            << "another user can open the lock";
    }

    auto write = std::async(std::launch::async, [&] { return Write("CPU0", "x"); });
    ASSERT_EQ(write.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the write waits without bound";
    EXPECT_EQ(write.get(), 0);
    EXPECT_EQ(ReadText(), "[Level0]\nCPU0=old\n");
}

TEST_F(ProfileSafety, InPlaceWriteCutShortReadsAsTheNewTextOrPutsTheOldBack) {
    // Killed between the write and the cut, the file holds this image: it must read
    // exactly as the new text does.
    const std::string oldText = "[Level0]\nCPU0=a long old name\nCPU1=x\n[Level1]\nCPU0=y";
    const std::string newText = "[Level0]\nCPU0=short\nCPU1=x\n[Level1]\nCPU0=y";
    const std::string image = zp::profile::InPlaceImage(newText, oldText.size());
    ASSERT_EQ(image.size(), oldText.size()) << "the image covers every old byte";
    EXPECT_EQ(image.substr(0, newText.size()), newText);
    WriteText(image);
    EXPECT_EQ(Get("Level0", "CPU0"), "short");
    EXPECT_EQ(Get("Level0", "CPU1"), "x");
    EXPECT_EQ(Get("Level1", "CPU0"), "y");
    EXPECT_EQ(Get(nullptr, nullptr), std::string("Level0\0Level1\0", 14));
    EXPECT_EQ(Get("Level1", nullptr), std::string("CPU0\0", 5));

    // A write into the file that fails part way (the file-size limit binds root too)
    // puts the old text back.
    SKIP_UNLESS_OTHER_USER_POSSIBLE();
    WriteText(oldText);
    ASSERT_EQ(::chown(path.c_str(), kOtherUid, kOtherGid), 0);  // not ours: written in place
    ::chmod(path.c_str(), 0666);
    struct rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = oldText.size() + 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    int result = Write("CPU0", std::string(100, 'b').c_str());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadText(), oldText);
}

}  // namespace
