// The folder for locks and the single-instance socket: only one that no other user can
// change, and one where a socket's name still fits.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/PrivateFolder.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ScopedEnv.h"

namespace fs = std::filesystem;

namespace {

// Length of the socket name that the folder has to leave room for.
constexpr std::size_t kSocketName = 40;

// Gives each test its own tree and points TMPDIR and XDG_CACHE_HOME into it, so both fallbacks
// land there. inTemp and inCache are the paths expected for them, tried in that order.
class PrivateFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "privXXXXXX").string();
        // mkdtemp replaces the X's in place, which is why it gets the string's writable buffer.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        ::chmod(dir.c_str(), 0755);
        temp = dir / "tmp";
        // The umask limits the mode a new folder gets, so chmod then sets it exactly: writable by
        // everyone with the sticky bit, as a shared temporary folder is.
        fs::create_directory(temp);
        ::chmod(temp.c_str(), 01777);
        cache = dir / "cache";
        fs::create_directory(cache);
        tempEnv = std::make_unique<ScopedEnv>("TMPDIR", temp.string());
        cacheEnv = std::make_unique<ScopedEnv>("XDG_CACHE_HOME", cache.string());
        inTemp = (temp / ("zellport-" + std::to_string(::geteuid()))).string();
        inCache = (cache / "zellport-runtime").string();
    }
    void TearDown() override {
        // The variables are put back before the folders they point to are removed.
        tempEnv.reset();
        cacheEnv.reset();
        fs::remove_all(dir);
    }
    // The mode is set by chmod because create_directories is subject to the umask. A group of -1
    // leaves the group unchanged. Giving the folder to another owner needs privileges, so callers
    // check CanActAsOtherUser first.
    std::string Folder(const std::string& name, mode_t mode, uid_t owner) {
        fs::path folder = dir / name;
        fs::create_directories(folder);
        EXPECT_EQ(::chmod(folder.c_str(), mode), 0);
        EXPECT_EQ(::chown(folder.c_str(), owner, static_cast<gid_t>(-1)), 0);
        return folder.string();
    }
    static mode_t ModeOf(const std::string& path) {
        struct stat st{};
        // lstat looks at the path itself, so a link would not pass with the mode of its target.
        EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
        return st.st_mode & 07777;
    }

    fs::path dir;
    fs::path temp;
    fs::path cache;
    std::string inTemp;
    std::string inCache;
    std::unique_ptr<ScopedEnv> tempEnv;
    std::unique_ptr<ScopedEnv> cacheEnv;
};

TEST_F(PrivateFolder, RuntimeFolderOnlyWhenNoOneElseCanChangeIt) {
    const uid_t me = ::geteuid();
    const std::string own = Folder("own", 0700, me);
    const std::string groupReadable = Folder("group-readable", 0750, me);
    std::ofstream(dir / "file") << "x";
    fs::create_directory_symlink(own, dir / "link");
    struct Case {
        const char* what;
        std::optional<std::string> value;
        std::string expected;
    };
    // The long names are sized from the length of dir so that the whole path hits the limit. A
    // folder of 66 characters gives 66 + 1 + 40 = 107 and fits; one of 67 gives 108 and falls back
    // to inTemp.
    std::vector<Case> cases = {
        {"our own folder", own, own},
        {"readable, not writable, by the group", groupReadable, groupReadable},
        {"unset", std::nullopt, inTemp},
        {"empty", "", inTemp},
        {"relative", "relative/dir", inTemp},
        {"missing", (dir / "missing").string(), inTemp},
        {"a file", (dir / "file").string(), inTemp},
        {"a link to our own folder", (dir / "link").string(), inTemp},
        {"writable by everyone, as /tmp", Folder("shared", 01777, me), inTemp},
        {"writable by the group", Folder("group-writable", 0770, me), inTemp},
        {"writable by others, not the group", Folder("others-writable", 0707, me), inTemp},
        {"too long for a socket's name", Folder(std::string(104 - dir.string().size() - 1, 'r'), 0700, me), inTemp},
        // A socket address holds 107 characters and the terminator: the folder, '/' and the name.
        {"just long enough", Folder(std::string(107 - kSocketName - 1 - dir.string().size() - 1, 'f'), 0700, me),
         (dir / std::string(107 - kSocketName - 1 - dir.string().size() - 1, 'f')).string()},
        {"one character too long", Folder(std::string(107 - kSocketName - dir.string().size() - 1, 'g'), 0700, me),
         inTemp},
    };
    if (CanActAsOtherUser()) cases.push_back({"another user's", Folder("theirs", 0700, kOtherUid), inTemp});
    for (const auto& c : cases) {
        // A null pointer stands for an unset variable, which is a different case from an empty
        // one.
        ScopedEnv env("XDG_RUNTIME_DIR", c.value ? c.value->c_str() : nullptr);
        // Nothing removes inTemp between the cases, so later ones also check that an existing
        // private fallback is accepted.
        EXPECT_EQ(zp::PrivateRuntimeFolder(kSocketName), c.expected) << c.what;
    }
    EXPECT_EQ(ModeOf(inTemp), 0700u) << "the fallback is made private";
}

// With XDG_RUNTIME_DIR unset, the folder in TMPDIR is the first candidate. Each case puts
// something unacceptable at that path, and the choice must move on to the cache folder.
TEST_F(PrivateFolder, FallbackSomeoneElseMadeIsPassedOver) {
    ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    const std::string ours = Folder("ours", 0700, ::geteuid());
    struct Case {
        const char* what;
        std::function<void()> plant;
        bool needsOtherUser;
    };
    const Case cases[] = {
        {"another user's folder",
         [&] {
             fs::create_directory(inTemp);
             ::chmod(inTemp.c_str(), 0700);
             ::chown(inTemp.c_str(), kOtherUid, kOtherGid);
         },
         true},
        {"another user's link to a folder of ours",
         [&] {
             // The target is ours and private, so only the link itself can be the reason for
             // refusal. lchown changes the owner of the link, where chown would follow it.
             fs::create_directory_symlink(ours, inTemp);
             ::lchown(inTemp.c_str(), kOtherUid, kOtherGid);
         },
         true},
        {"our own link to a folder of ours", [&] { fs::create_directory_symlink(ours, inTemp); }, false},
        {"our folder opened to others", [&] {
             fs::create_directory(inTemp);
             ::chmod(inTemp.c_str(), 0777);
         },
         false},
        {"a file", [&] { std::ofstream(inTemp) << "x"; }, false},
    };
    for (const auto& c : cases) {
        if (c.needsOtherUser && !CanActAsOtherUser()) continue;
        c.plant();
        EXPECT_EQ(zp::PrivateRuntimeFolder(kSocketName), inCache) << c.what;
        EXPECT_EQ(ModeOf(inCache), 0700u) << c.what;
        // remove deletes a link and not its target, so the folder "ours" survives for the next
        // case. Removing inCache as well makes each case create it anew, which the mode check
        // relies on.
        fs::remove(inTemp);
        fs::remove(inCache);
    }

    // With the last one taken too there is no folder at all.
    std::ofstream(inTemp) << "x";
    std::ofstream(inCache) << "x";
    EXPECT_EQ(zp::PrivateRuntimeFolder(kSocketName), "");
}

TEST_F(PrivateFolder, NameThatFitsNowhereGetsNoFolder) {
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.c_str());
    // A name of 200 characters is over the limit of 107 by itself, so the runtime folder and both
    // fallbacks are ruled out, whoever owns them.
    EXPECT_EQ(zp::PrivateRuntimeFolder(200), "");
}

}  // namespace
