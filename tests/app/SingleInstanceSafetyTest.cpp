// The single-instance lock and socket against another local user: what that user plants
// is never taken for a running instance, and only this user can raise the window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLockFile>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/ui/SingleInstance.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ScopedEnv.h"

namespace fs = std::filesystem;

namespace {

const std::string kIdentity = "Zellport";

// Another user's process listening at path that answers every line with "ok"; the socket
// file is that user's too unless ownFile. Stop() gives the number of connections it took.
class ForeignAnswerer {
public:
    explicit ForeignAnswerer(const std::string& path, bool ownFile = false) {
        int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
        if (!ownFile) {
            EXPECT_EQ(::chown(path.c_str(), kOtherUid, kOtherGid), 0);
        }
        ::chmod(path.c_str(), 0777);
        int release[2];
        EXPECT_EQ(::pipe(release), 0);
        // The peer's credentials are those of whoever listens, so the other user listens.
        child_ = StartAsOtherUser([&] {
            ::alarm(30);
            ::close(release[1]);
            if (::listen(listener, 8) != 0) return 100;
            int connections = 0;
            while (true) {
                pollfd fds[2] = {{listener, POLLIN, 0}, {release[0], POLLIN, 0}};
                if (::poll(fds, 2, 10000) <= 0 || fds[1].revents != 0) return connections;
                int client = ::accept(listener, nullptr, nullptr);
                if (client < 0) continue;
                ++connections;
                char buffer[64];
                if (::read(client, buffer, sizeof buffer) > 0) ::write(client, "ok\n", 3);
                ::close(client);
            }
        });
        ::close(listener);
        ::close(release[0]);
        release_ = release[1];
    }
    // The connections it took.
    int Stop() {
        if (release_ < 0) return -1;
        ::close(release_);
        release_ = -1;
        return WaitForOtherUser(child_);
    }
    ~ForeignAnswerer() { Stop(); }

private:
    pid_t child_ = -1;
    int release_ = -1;
};

class SingleInstanceSafety : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_UNLESS_OTHER_USER_POSSIBLE();
        std::string pattern = (fs::temp_directory_path() / "instXXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        ::chmod(dir.c_str(), 0755);
        temp = MakeFolder("tmp", 01777);
        env.push_back(std::make_unique<ScopedEnv>("TMPDIR", temp));
        env.push_back(std::make_unique<ScopedEnv>("XDG_CACHE_HOME", MakeFolder("cache", 0755)));
    }
    void TearDown() override {
        env.clear();
        if (!dir.empty()) fs::remove_all(dir);
    }
    std::string MakeFolder(const std::string& name, mode_t mode) {
        fs::path folder = dir / name;
        fs::create_directories(folder);
        ::chmod(folder.c_str(), mode);
        return folder.string();
    }
    void UseRuntimeFolder(const std::string& folder) {
        env.push_back(std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", folder));
    }
    // A lock file of another user that a live process seems to hold.
    void PlantLock(const std::string& path) {
        const std::string probe = (dir / "probe.lock").string();
        std::string contents;
        {
            QLockFile lock(QString::fromStdString(probe));
            ASSERT_TRUE(lock.tryLock(0));
            std::ifstream in(probe, std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            contents = s.str();
        }
        std::ofstream(path, std::ios::binary) << contents;
        ASSERT_EQ(::chown(path.c_str(), kOtherUid, kOtherGid), 0);
        ::chmod(path.c_str(), 0644);
    }
    static void Spin(int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    fs::path dir;
    std::string temp;
    std::vector<std::unique_ptr<ScopedEnv>> env;
};

TEST_F(SingleInstanceSafety, WhatAnotherUserPlantsInASharedRuntimeFolderIsIgnored) {
    // XDG_RUNTIME_DIR pointing at a folder everyone may write to, as /tmp.
    const std::string shared = MakeFolder("shared", 01777);
    UseRuntimeFolder(shared);
    // Where a program trusting that folder would look: anyone can work the name out.
    const std::string name = fs::path(zp::ui::SingleInstance::SocketPath(kIdentity)).filename().string();
    const std::string planted = shared + "/" + name;
    for (bool answers : {false, true}) {
        PlantLock(planted + ".lock");
        std::unique_ptr<ForeignAnswerer> answerer;
        if (answers) answerer = std::make_unique<ForeignAnswerer>(planted);

        zp::ui::SingleInstance instance(kIdentity);
        EXPECT_EQ(instance.Claim(), zp::ui::SingleInstance::Outcome::First) << (answers ? "lock and socket" : "lock");
        EXPECT_EQ(zp::ui::SingleInstance::SocketPath(kIdentity).rfind(temp + "/zellport-", 0), 0u);
        if (answerer) {
            EXPECT_EQ(answerer->Stop(), 0) << "nobody asked the other user's socket";
        }
        instance.Release();
        fs::remove(planted);
        fs::remove(planted + ".lock");
    }
}

TEST_F(SingleInstanceSafety, ForeignLockAndSocketInOurOwnFolderAreNoInstance) {
    UseRuntimeFolder(MakeFolder("own", 0700));
    const std::string path = zp::ui::SingleInstance::SocketPath(kIdentity);
    // Only root could put them there; still they are not ours.
    PlantLock(path + ".lock");
    ForeignAnswerer answerer(path);
    zp::ui::SingleInstance instance(kIdentity);
    int raised = 0;
    instance.onRaise = [&] { ++raised; };
    EXPECT_EQ(instance.Claim(), zp::ui::SingleInstance::Outcome::First);
    EXPECT_EQ(answerer.Stop(), 0);
    struct stat st{};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, ::geteuid()) << "our own socket took the place";
}

TEST_F(SingleInstanceSafety, AnotherUserAnsweringOnOurSocketIsNoInstance) {
    UseRuntimeFolder(MakeFolder("own", 0700));
    const std::string path = zp::ui::SingleInstance::SocketPath(kIdentity);
    // Our lock, held by a live process; our socket file, but another user listens on it.
    QLockFile held(QString::fromStdString(path + ".lock"));
    ASSERT_TRUE(held.tryLock(0));
    ForeignAnswerer answerer(path, true);
    zp::ui::SingleInstance instance(kIdentity);
    EXPECT_EQ(instance.Claim(), zp::ui::SingleInstance::Outcome::Failed) << "not taken for a running instance";
    // It was looked at (the connection may still wait in its queue), and told nothing.
    EXPECT_LE(answerer.Stop(), 1);
}

TEST_F(SingleInstanceSafety, RaiseIsObeyedOnlyFromThisUser) {
    const std::string own = MakeFolder("own", 0700);
    UseRuntimeFolder(own);
    zp::ui::SingleInstance instance(kIdentity);
    int raised = 0;
    instance.onRaise = [&] { ++raised; };
    ASSERT_EQ(instance.Claim(), zp::ui::SingleInstance::Outcome::First);
    const std::string path = zp::ui::SingleInstance::SocketPath(kIdentity);
    // Opened up by mistake, so that the other user can connect at all.
    ::chmod(own.c_str(), 0755);
    ::chmod(path.c_str(), 0777);

    for (bool otherUser : {false, true}) {
        auto ask = [&] {
            ::alarm(20);
            int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return 2;
            if (::write(fd, "raise\n", 6) != 6) return 3;
            pollfd in{fd, POLLIN, 0};
            char reply[8] = {};
            if (::poll(&in, 1, 3000) != 1) return 0;
            return ::read(fd, reply, sizeof reply) > 0 && std::string(reply).rfind("ok", 0) == 0 ? 1 : 0;
        };
        pid_t child = otherUser ? StartAsOtherUser(ask) : ::fork();
        if (child == 0) ::_exit(ask());
        int status = 0;
        QElapsedTimer clock;
        clock.start();
        while (::waitpid(child, &status, WNOHANG) == 0 && clock.elapsed() < 15000) Spin(10);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), otherUser ? 0 : 1) << (otherUser ? "another user" : "this user");
        Spin(50);
        EXPECT_EQ(raised, 1) << "raised for this user's request alone";
    }
}

TEST_F(SingleInstanceSafety, RuntimeFolderTooLongForASocketFallsBack) {
    // 104 characters, as some systems' runtime folders are.
    const std::string name(104 - dir.string().size() - 1, 'r');
    UseRuntimeFolder(MakeFolder(name, 0700));
    zp::ui::SingleInstance instance(kIdentity);
    EXPECT_EQ(instance.Claim(), zp::ui::SingleInstance::Outcome::First);
    EXPECT_EQ(zp::ui::SingleInstance::SocketPath(kIdentity).rfind(temp + "/zellport-", 0), 0u);
}

}  // namespace
