// World files that are not what they seem, and locks held by someone else: every
// command answers in bounded time, refuses clearly and leaves the files as they were.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "TempWorld.h"
#include "sim/WorldEdits.h"
#include "sim/WorldFileText.h"
#include "sim/WorldJson.h"

namespace zp::sim {
namespace {

constexpr uid_t kOtherUser = 65534;

std::string ContentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

mode_t ModeOf(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Runs check in a child process and says whether it returned true within a few
// seconds: a check that hangs fails instead of hanging the suite.
bool InTime(const std::function<bool()>& check, int seconds = 10) {
    pid_t child = ::fork();
    if (child == 0) ::_exit(check() ? 0 : 1);
    if (child < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ADD_FAILURE() << "still waiting after " << seconds << " s";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// As another user: true when that user's check passed (the child drops to the uid).
bool AsOtherUser(const std::function<bool()>& check) {
    return InTime([&] { return ::setresgid(kOtherUser, kOtherUser, kOtherUser) == 0 &&
                               ::setresuid(kOtherUser, kOtherUser, kOtherUser) == 0 && check(); });
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

bool NothingEdit(World&, std::string&) { return true; }

TEST(WorldFileSafety, AFifoIsRefusedAtOnceByEveryCommand) {
    TempWorld t;
    std::filesystem::remove(t.path());
    ASSERT_EQ(::mkfifo(t.path().c_str(), 0644), 0);
    EXPECT_TRUE(InTime([&] {
        World w;
        std::string error;
        return !t.file().Load(w, error) && Contains(error, "is not a regular file");
    }));
    EXPECT_TRUE(InTime([&] {
        std::string error;
        return !t.file().Update(NothingEdit, error) && Contains(error, "is not a regular file");
    }));
    EXPECT_TRUE(InTime([&] {
        std::string error;
        return !t.file().Create(NewWorld(4), true, error) && Contains(error, "is not a regular file");
    }));
    struct stat st;
    ASSERT_EQ(::lstat(t.path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(WorldFileSafety, AFifoAsTheLockFileRefusesEditsAtOnceAndReadsGoOn) {
    TempWorld t;
    std::filesystem::remove(t.path() + ".lock");
    ASSERT_EQ(::mkfifo((t.path() + ".lock").c_str(), 0600), 0);
    EXPECT_TRUE(InTime([&] {
        std::string error;
        return !t.file().Update(NothingEdit, error) && Contains(error, "not a regular file");
    }));
    EXPECT_TRUE(InTime([&] {
        World w;
        std::string error;
        return t.file().Load(w, error);
    }));
}

// Holds the writers' lock through a file description of its own, as another process would.
class HeldLock {
public:
    explicit HeldLock(const std::string& world) : fd_(::open((world + ".lock").c_str(), O_RDWR | O_CREAT, 0600)) {
        held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~HeldLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool held() const { return held_; }

private:
    int fd_;
    bool held_ = false;
};

TEST(WorldFileSafety, AnEditGivesUpOnALockHeldElsewhereAndReadsDoNotWait) {
    TempWorld t;
    const std::string before = ContentsOf(t.path());
    HeldLock other(t.path());
    ASSERT_TRUE(other.held());
    StateFile impatient(t.path(), std::chrono::milliseconds(200));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(InTime([&] {
        std::string error;
        return !impatient.Update([](World& w, std::string& e) { return PlugDevice(w, "1", "mouse", e); }, error) &&
               Contains(error, "stayed locked by another process for 0.2 s") && Contains(error, "nothing was changed");
    }));
    EXPECT_TRUE(InTime([&] {
        std::string error;
        return !impatient.Create(NewWorld(2), true, error) && Contains(error, "stayed locked");
    }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(ContentsOf(t.path()), before);
    EXPECT_TRUE(InTime([&] {
        World w;
        std::string error;
        return impatient.Load(w, error);
    }));
}

// The bounded wait must not starve beside a writer that edits back to back: a waiter
// still gets its turn well within its time.
TEST(WorldFileSafety, AWaitingEditGetsItsTurnBesideABusyWriter) {
    TempWorld t;
    auto flip = [](World& w, std::string&) {
        w.switches[0].ports[0].deviceValue ^= 1;
        return true;
    };
    pid_t busy = ::fork();
    ASSERT_GE(busy, 0);
    if (busy == 0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        std::string error;
        while (std::chrono::steady_clock::now() < end) StateFile(t.path()).Update(flip, error);
        ::_exit(0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    StateFile waiter(t.path(), std::chrono::milliseconds(150));
    int failed = 0;
    for (int i = 0; i < 40; ++i) {
        std::string error;
        failed += waiter.Update(flip, error) ? 0 : 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(busy, &status, 0), busy);
    EXPECT_EQ(failed, 0);
}

TEST(WorldFileSafety, OnlyThoseWhoMayWriteTheWorldCanOpenItsLock) {
    TempWorld t;
    const std::string lock = t.path() + ".lock";
    // An older lock file, or a wide umask, left it open to everyone: the next edit narrows it.
    ASSERT_EQ(::chmod(lock.c_str(), 0666), 0);
    ASSERT_TRUE(t.Edit(NothingEdit));
    EXPECT_EQ(ModeOf(lock), 0600u);
    // A world its group may write on purpose shares its lock with that group.
    ASSERT_EQ(::chmod(t.path().c_str(), 0664), 0);
    ASSERT_TRUE(t.Edit(NothingEdit));
    EXPECT_EQ(ModeOf(lock), 0660u);
    ASSERT_EQ(::chmod(t.path().c_str(), 0644), 0);
    ASSERT_TRUE(t.Edit(NothingEdit));
    EXPECT_EQ(ModeOf(lock), 0600u);

    if (::geteuid() != 0) GTEST_SKIP() << "a second user needs root (setresuid to " << kOtherUser << ")";
    ASSERT_EQ(::chmod(t.folder().c_str(), 0755), 0);
    EXPECT_TRUE(AsOtherUser([&] {
        World w;
        std::string error;
        // The other user reads the world but cannot hold its lock (or write it).
        return ::open(lock.c_str(), O_RDONLY | O_NONBLOCK) < 0 && errno == EACCES && t.file().Load(w, error) &&
               !t.file().Update(NothingEdit, error);
    }));
    EXPECT_TRUE(t.Edit(NothingEdit));
}

TEST(WorldFileSafety, AnEditThatWouldOutgrowTheReadLimitIsRefused) {
    TempWorld t;
    const std::string before = ContentsOf(t.path());
    std::string error;
    const std::string huge(kMaxWorldFileBytes, 'x');
    EXPECT_FALSE(
        t.file().Update([&](World& w, std::string& e) { return QueuePrintJob(w, 1, "Office Laser", huge, e); }, error));
    EXPECT_TRUE(Contains(error, "MiB a world file may hold")) << error.substr(0, 200);
    EXPECT_TRUE(Contains(error, "left as it is")) << error.substr(0, 200);
    EXPECT_EQ(ContentsOf(t.path()), before);
    EXPECT_EQ(t.Load().changeCounter, 0u);
    EXPECT_TRUE(t.Edit([](World& w, std::string& e) { return PlugDevice(w, "1", "mouse", e); }));
}

// A world of tens of thousands of printers or jobs would stall every window reading it:
// such a file is refused as a whole (also when read again unchanged), an edit past the
// bounds is refused, and the file once mended reads again.
TEST(WorldFileSafety, MorePrintersOrJobsThanAWorldMayHoldAreRefused) {
    auto withPrinters = [](World& w, std::size_t count) {
        w.computers[0].printers.resize(count);
        for (std::size_t i = 0; i < count; ++i) w.computers[0].printers[i].name = "P" + std::to_string(i);
    };
    // Jobs spread over two computers: the bound is on the whole world.
    auto withJobs = [](World& w, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            Printer& p = w.computers[i % 2].printers.at(0);
            p.jobs.push_back(PrintJob{static_cast<std::uint32_t>(p.jobs.size() + 1), "d", 0});
        }
    };
    struct Case {
        const char* what;
        std::function<void(World&)> fill;
        bool usable;
        bool roomForAJob;
    };
    const Case cases[] = {
        {"the most printers", [&](World& w) { withPrinters(w, kMaxPrintersPerComputer); }, true, true},
        {"one printer more", [&](World& w) { withPrinters(w, kMaxPrintersPerComputer + 1); }, false, false},
        {"the most jobs", [&](World& w) { withJobs(w, kMaxPrintJobs); }, true, false},
        {"one job more", [&](World& w) { withJobs(w, kMaxPrintJobs + 1); }, false, false},
    };
    for (const auto& c : cases) {
        TempWorld t(2);
        World w = t.Load();
        ASSERT_FALSE(w.computers[1].printers.empty()) << c.what;
        c.fill(w);
        const std::string text = WorldToJson(w).dump(2) + "\n";
        std::ofstream(t.path(), std::ios::trunc) << text;
        // One reader throughout, as a window is: what it keeps of a read must not outlive the file.
        const StateFile reader = t.file();
        for (int read = 0; read < 2; ++read) {
            World loaded;
            std::string error;
            EXPECT_EQ(reader.Load(loaded, error), c.usable) << c.what << ": " << error;
            if (!c.usable) {
                EXPECT_TRUE(Contains(error, "more than a world may hold")) << c.what << ": " << error;
            }
        }
        std::string error;
        const bool printed = t.file().Update(
            [](World& world, std::string& e) { return QueuePrintJob(world, 2, world.computers[1].printers[0].name, "one more", e); },
            error);
        EXPECT_EQ(printed, c.roomForAJob) << c.what << ": " << error;
        if (!printed) {
            EXPECT_EQ(ContentsOf(t.path()), text) << c.what;
        }
        if (!c.usable) {
            std::ofstream(t.path(), std::ios::trunc) << WorldToJson(NewWorld(2)).dump(2) << "\n";
            World mended;
            EXPECT_TRUE(reader.Load(mended, error)) << c.what << ": mended: " << error;
        }
    }
}

TEST(WorldFileSafety, AnEditWhoseResultWouldNotReadBackIsRefused) {
    TempWorld t;
    std::string text = ContentsOf(t.path());
    const std::string counter = "\"changeCounter\": 0";
    ASSERT_NE(text.find(counter), std::string::npos);
    text.replace(text.find(counter), counter.size(),
                 "\"changeCounter\": " + std::to_string(std::numeric_limits<long long>::max()));
    std::ofstream(t.path(), std::ios::trunc) << text;
    std::string error;
    EXPECT_FALSE(t.file().Update(NothingEdit, error));
    EXPECT_TRUE(Contains(error, "change counter")) << error;
    EXPECT_EQ(ContentsOf(t.path()), text);
    EXPECT_EQ(t.Load().changeCounter, static_cast<std::uint64_t>(std::numeric_limits<long long>::max()));

    // Any other value a read would refuse.
    TempWorld u;
    const std::string fresh = ContentsOf(u.path());
    auto outOfRange = [](World& w, std::string&) {
        w.switches[0].ports[0].switchedTo = 9;
        return true;
    };
    EXPECT_FALSE(u.file().Update(outOfRange, error));
    EXPECT_TRUE(Contains(error, "would not read back")) << error;
    EXPECT_EQ(ContentsOf(u.path()), fresh);
}

TEST(WorldFileSafety, AWorldFileThatIsALinkIsWrittenThroughToItsTarget) {
    TempWorld t;
    const std::string link = t.folder() + "/link.json";
    std::filesystem::create_symlink("world.json", link);
    StateFile viaLink(link);
    std::string error;
    ASSERT_TRUE(viaLink.Update([](World& w, std::string& e) { return PlugDevice(w, "2", "camera", e); }, error))
        << error;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    World direct = t.Load();
    EXPECT_EQ(direct.changeCounter, 1u);
    EXPECT_EQ(direct.switches[0].ports[1].preset, "camera");
    // Both names share one lock, beside the file itself.
    EXPECT_FALSE(std::filesystem::exists(link + ".lock"));
    ASSERT_TRUE(viaLink.Create(NewWorld(2), true, error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(t.Load().computers.size(), 2u);

    // A link that leads nowhere is not followed to make a file.
    const std::string dangling = t.folder() + "/dangling.json";
    std::filesystem::create_symlink("nowhere.json", dangling);
    EXPECT_FALSE(StateFile(dangling).Create(NewWorld(4), true, error));
    EXPECT_TRUE(Contains(error, "leads nowhere")) << error;
    EXPECT_FALSE(std::filesystem::exists(t.folder() + "/nowhere.json"));
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));

    if (::geteuid() != 0) GTEST_SKIP() << "a file of another owner needs root (chown to " << kOtherUser << ")";
    const std::string before = ContentsOf(t.path());
    ASSERT_EQ(::chown(t.path().c_str(), kOtherUser, kOtherUser), 0);
    EXPECT_FALSE(viaLink.Update(NothingEdit, error));
    EXPECT_TRUE(Contains(error, "a file of another owner")) << error;
    EXPECT_EQ(ContentsOf(t.path()), before);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

TEST(WorldFileSafety, AWriteRemovesWhatAKilledWriterLeftBehind) {
    TempWorld t;
    const std::string left = t.path() + ".tmp-Ab3xQz";
    const std::string keep[] = {t.path() + ".backup", t.path() + ".tmp-longer7", t.folder() + "/other.json.tmp-Ab3xQz"};
    std::ofstream(left) << "{\"format\": 1";
    for (const std::string& k : keep) std::ofstream(k) << "mine";
    ASSERT_TRUE(t.Edit(NothingEdit));
    EXPECT_FALSE(std::filesystem::exists(left));
    for (const std::string& k : keep) EXPECT_TRUE(std::filesystem::exists(k)) << k;
    // A writer leaves nothing of its own beside the world either.
    auto entries = std::distance(std::filesystem::directory_iterator(t.folder()), {});
    EXPECT_EQ(entries, 2 + 3);  // world.json, world.json.lock and the three kept
}

}  // namespace
}  // namespace zp::sim
