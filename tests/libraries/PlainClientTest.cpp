// The two libraries as any outside caller meets them: a plain C program, built here
// from its source with the C compiler and nothing of ours but the public headers and
// the libraries (from the build tree, or installed and found through pkg-config or
// CMake), installs no backends. It walks a generated sysfs tree (the kernel's
// form, at ZELLPORT_SYSFS_ROOT) and reads and writes the switch's values through the
// controller's hidraw node, a file whose ioctls the switch's firmware answers.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "FirmwareHidDevice.h"
#include "HidrawStandIn.h"
#include "SwitchTreeLines.h"
#include "TempDir.h"
#include "TreeBuilder.h"
#include "sim/Firmware.h"
#include "sim/ReportDescriptors.h"
#include "sim/WorldEdits.h"

extern char** environ;

namespace zp::testing {
namespace {
namespace fs = std::filesystem;

// Runs argv with extra environment entries; the exit status, and standard output in *out.
int RunProgram(std::vector<std::string> argv, const std::vector<std::string>& extraEnvironment, const fs::path& output,
        std::string* out) {
    std::vector<std::string> environment(extraEnvironment);
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    std::vector<char*> args, env;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    for (auto& e : environment) env.push_back(e.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    if (out) {
        std::ifstream in(output);
        std::ostringstream text;
        text << in.rdbuf();
        *out = text.str();
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The client meets the FUSE stand-in as the character device it stands in for.
std::vector<std::string> StandInAsNode() {
    std::vector<std::string> environment = {std::string("LD_PRELOAD=") + ZELLPORT_FUSE_FILE_AS_NODE};
    if (ZELLPORT_CLIENT_SANITIZE) {
        const char* options = std::getenv("ASAN_OPTIONS");
        environment.push_back(std::string("ASAN_OPTIONS=") + (options ? std::string(options) + ":" : std::string()) +
                              "verify_asan_link_order=0");
    }
    return environment;
}

std::string ValueLine(unsigned usage, unsigned value) {
    return "value usage=" + std::to_string(usage) + " value=" + std::to_string(value) + "\n";
}

// The three ways an outside developer builds the client, with only the public headers on
// the include path and only the libraries on the link line: against the build tree's
// files, and against an installed prefix through pkg-config and through find_package.
enum class ClientBuild { BuildTree, PkgConfig, CMakePackage };

std::string ClientBuildName(const ::testing::TestParamInfo<ClientBuild>& info) {
    switch (info.param) {
    case ClientBuild::BuildTree: return "BuildTree";
    case ClientBuild::PkgConfig: return "PkgConfig";
    case ClientBuild::CMakePackage: return "CMakePackage";
    }
    return "Unknown";
}

std::vector<std::string> SanitizerFlags() {
    if (ZELLPORT_CLIENT_SANITIZE) return {"-fsanitize=address,undefined"};
    return {};
}

fs::path BuildAgainstBuildTree(const fs::path& scratch, std::string& log) {
    fs::path include = scratch / "include";
    fs::create_directories(include);
    for (const char* header : {ZELLPORT_USBZELLPORT_HEADER, ZELLPORT_HID_HEADER, ZELLPORT_HANDLES_HEADER})
        fs::copy_file(header, include / fs::path(header).filename());
    fs::path client = scratch / "plain_client";
    std::vector<std::string> command = {ZELLPORT_C_COMPILER, "-std=c99", "-Wall", "-Wextra", "-Werror",
                                        "-I" + include.string(), ZELLPORT_PLAIN_CLIENT_SOURCE, "-o",
                                        client.string()};
    for (const char* library : {ZELLPORT_USBZELLPORT_LIBRARY, ZELLPORT_HID_LIBRARY, ZELLPORT_PLATFORM_LIBRARY}) {
        command.push_back(library);
        command.push_back("-Wl,-rpath," + fs::path(library).parent_path().string());
    }
    for (auto& flag : SanitizerFlags()) command.push_back(flag);
    if (RunProgram(command, {}, scratch / "build.log", &log) != 0) return {};
    return client;
}

// The libraries and what a developer needs of them, installed as a user installs them.
bool InstallLibraries(const fs::path& prefix, const fs::path& scratch, std::string& log) {
    for (const char* component : {"libraries", "development"}) {
        std::string out;
        if (RunProgram({ZELLPORT_CMAKE_COMMAND, "--install", ZELLPORT_BINARY_DIR, "--prefix", prefix.string(),
                        "--component", component},
                       {}, scratch / "install.log", &out) != 0) {
            log = out;
            return false;
        }
    }
    return true;
}

// Splits pkg-config's answer into arguments (it quotes nothing for our paths).
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

fs::path BuildThroughPkgConfig(const fs::path& prefix, const fs::path& scratch, std::string& log) {
    const std::vector<std::string> environment = {"PKG_CONFIG_PATH=" + (prefix / ZELLPORT_LIBDIR / "pkgconfig").string(),
                                                  "PKG_CONFIG_LIBDIR=/nonexistent"};
    std::string flags;
    if (RunProgram({ZELLPORT_PKG_CONFIG, "--cflags", "--libs", "USBZellport", "ZellportHID"}, environment,
                   scratch / "pkg-config.txt", &flags) != 0) {
        log = "pkg-config does not know the libraries:\n" + flags;
        return {};
    }
    fs::path client = scratch / "plain_client";
    std::vector<std::string> command = {ZELLPORT_C_COMPILER, "-std=c99", "-Wall", "-Wextra", "-Werror",
                                        ZELLPORT_PLAIN_CLIENT_SOURCE, "-o", client.string()};
    for (auto& word : Words(flags)) command.push_back(word);
    command.push_back("-Wl,-rpath," + (prefix / ZELLPORT_LIBDIR).string());
    for (auto& flag : SanitizerFlags()) command.push_back(flag);
    if (RunProgram(command, {}, scratch / "build.log", &log) != 0) return {};
    return client;
}

fs::path BuildThroughCMakePackage(const fs::path& prefix, const fs::path& scratch, std::string& log) {
    fs::path build = scratch / "client-build";
    std::string cFlags = "-Wall -Wextra -Werror";
    for (auto& flag : SanitizerFlags()) cFlags += " " + flag;
    if (RunProgram({ZELLPORT_CMAKE_COMMAND, "-S", ZELLPORT_CMAKE_CLIENT_PROJECT, "-B", build.string(),
                    "-DCMAKE_C_COMPILER=" ZELLPORT_C_COMPILER, "-DCMAKE_C_FLAGS=" + cFlags,
                    "-DCMAKE_PREFIX_PATH=" + prefix.string(), "-DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF",
                    "-DPLAIN_CLIENT_SOURCE=" ZELLPORT_PLAIN_CLIENT_SOURCE},
                   {}, scratch / "configure.log", &log) != 0)
        return {};
    if (RunProgram({ZELLPORT_CMAKE_COMMAND, "--build", build.string()}, {}, scratch / "build.log", &log) != 0) return {};
    return build / "plain_client";
}

// usb1's root hub with the switch's hub and controller on its port 2; the tests add the
// device on one of the switch's ports.
std::string RootHubWithTheSwitchOnPortTwo() {
    return "device usb1 vid=1d6b pid=0002 class=09 maxchild=4 strings=3,2,1 product=\"xHCI Host Controller\"\n"
           "  iface 0 09/00/00 driver=hub\n" +
           SwitchHubAndControllerLines("1-2",
                                       {ZELLPORT_SWITCH_VID, ZELLPORT_SWITCH_HUB_PID, ZELLPORT_SWITCH_CONTROLLER_PID},
                                       0, sim::ControllerReportDescriptor());
}

fs::path BuildClient(ClientBuild way, const fs::path& scratch, std::string& log) {
    if (way == ClientBuild::BuildTree) return BuildAgainstBuildTree(scratch, log);
    fs::path prefix = scratch / "prefix";
    if (!InstallLibraries(prefix, scratch, log)) return {};
    if (way == ClientBuild::PkgConfig) return BuildThroughPkgConfig(prefix, scratch, log);
    return BuildThroughCMakePackage(prefix, scratch, log);
}

class PlainClient : public ::testing::TestWithParam<ClientBuild> {};

TEST_P(PlainClient, WalksASysfsTreeAndReadsAndWritesTheSwitchThroughTheExports) {
    TempDir scratch;
    std::string log;
    fs::path client = BuildClient(GetParam(), scratch.path(), log);
    ASSERT_FALSE(client.empty()) << "the plain C client does not build:\n" << log;

    fs::path sys = scratch.path() / "sys", dev = scratch.path() / "dev";
    fs::create_directories(dev);
    std::string error;
    ASSERT_TRUE(BuildUsbTree(
        RootHubWithTheSwitchOnPortTwo() +
        "device 1-2.3 vid=1209 pid=7301 strings=1,2,3 product=\"Pocket Drive\"\n"
        "  iface 0 08/06/50 driver=usb-storage\n",
        sys, error))
        << error;

    // This computer is on upstream port 2; the drive on port 2 is switched to it.
    sim::World world = sim::NewWorld(4);
    ASSERT_TRUE(sim::PlugDevice(world, "2", "storage", error)) << error;
    ASSERT_TRUE(sim::SwitchPortTo(world, "2", 2, error)) << error;
    ASSERT_TRUE(sim::PlugDevice(world, "4", "mouse", error)) << error;
    constexpr int reader = 1;
    FirmwareHidDevice controller(world, reader);
    HidrawStandIn node(dev, controller);
    if (!node.mounted()) GTEST_SKIP() << node.why();

    std::vector<std::string> environment = {"ZELLPORT_SYSFS_ROOT=" + sys.string(), "ZELLPORT_DEV_ROOT=" + dev.string()};
    for (auto& entry : StandInAsNode()) environment.push_back(entry);
    std::string out;
    ASSERT_EQ(RunProgram({client.string()}, environment, scratch.path() / "out.txt", &out), 0) << out;
    EXPECT_NE(out.find("switch controller=0 rootPort=2\n"), std::string::npos) << out;
    // Descriptions may come from this machine's hardware database: only their presence is fixed.
    EXPECT_NE(out.find("port 1 status=4 name=\""), std::string::npos) << out;
    EXPECT_NE(out.find("port 3 status=3 type=0 class=08/06/50 name=\"Pocket Drive\" description=\""), std::string::npos)
        << out;
    EXPECT_EQ(out.find("description=\"\"\nport 3 configuration"), std::string::npos) << out;
    EXPECT_NE(out.find("port 3 configuration length=18\n"), std::string::npos) << out;
    EXPECT_NE(out.find("port 2 status=0 "), std::string::npos) << out;
    for (int port = 0; port < 4; ++port)
        EXPECT_NE(out.find(ValueLine(16 * port + 18, sim::ControlValue(world, 0, port, reader))), std::string::npos)
            << "control value of port " << port << "\n" << out;
    EXPECT_NE(out.find(ValueLine(236, sim::ConnectedMask(world, 0))), std::string::npos) << out;
    EXPECT_NE(out.find("handles open=0\n"), std::string::npos) << out;
    EXPECT_GT(node.opens(), 0);
    EXPECT_EQ(node.closes(), node.opens());

    // A write goes through the same node and the firmware keeps it.
    ASSERT_EQ(RunProgram({client.string(), "set", "58", "77"}, environment, scratch.path() / "out.txt", &out), 0) << out;
    EXPECT_NE(out.find("set sent\n"), std::string::npos) << out;
    EXPECT_NE(out.find(ValueLine(58, 77)), std::string::npos) << out;
    EXPECT_EQ(world.switches[0].ports[2].deviceValue, 77u);
    EXPECT_EQ(node.closes(), node.opens());
}

INSTANTIATE_TEST_SUITE_P(Builds, PlainClient,
                         ::testing::Values(ClientBuild::BuildTree, ClientBuild::PkgConfig, ClientBuild::CMakePackage),
                         ClientBuildName);

// Something other than a device node where one should be (a FIFO, which a read-only open
// would wait on for ever; a file that answers as the node would) fails the call at once,
// as a failed control does: the client ends, lists the ports and closes every handle.
TEST(PlainClientOnForeignNodes, FailTheCallAtOnce) {
    TempDir scratch;
    ::chmod(scratch.path().c_str(), 0755);  // the second user runs the client from here
    std::string log;
    fs::path client = BuildClient(ClientBuild::BuildTree, scratch.path(), log);
    ASSERT_FALSE(client.empty()) << "the plain C client does not build:\n" << log;
    fs::path sys = scratch.path() / "sys";
    std::string error;
    ASSERT_TRUE(BuildUsbTree(
        RootHubWithTheSwitchOnPortTwo() +
        "device 1-2.4 vid=04b8 pid=0005 strings=1,2,0 product=\"Laser\"\n"
        "  iface 0 07/01/02 driver=usblp\n",
        sys, error))
        << error;
    // What the kernel tells of the printer's usbfs node: /dev/bus/usb/001/004.
    const fs::path printer = sys / "bus/usb/devices/1-2.4";
    std::ofstream(printer / "busnum") << "1\n";
    std::ofstream(printer / "devnum") << "4\n";
    std::ofstream(printer / "dev") << "189:3\n";

    sim::World world = sim::NewWorld(4);
    FirmwareHidDevice controller(world, 1);
    const std::vector<std::string> asOtherUser = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                                  "--clear-groups"};
    enum class Plant { FifoAtUsbNode, FifoAtHidrawNode, FuseFileAtHidrawNode };
    struct Case {
        const char* what;
        Plant plant;
        bool otherUser;  // who may not open the FIFO for writing, so a blocking open would wait
    };
    const Case cases[] = {
        {"a FIFO at the printer's usbfs node", Plant::FifoAtUsbNode, true},
        {"a FIFO at the controller's hidraw node", Plant::FifoAtHidrawNode, false},
        {"a FUSE file answering as the controller's hidraw node", Plant::FuseFileAtHidrawNode, false},
    };
    int index = 0;
    for (const auto& c : cases) {
        if (c.otherUser && ::geteuid() != 0) {
            std::cout << "skipped: " << c.what << " (needs root to act as a second user)\n";
            continue;
        }
        const fs::path dev = scratch.path() / ("dev" + std::to_string(index++));
        fs::create_directories(dev / "bus/usb/001");
        ::chmod(dev.c_str(), 0755);
        std::unique_ptr<HidrawStandIn> standIn;
        switch (c.plant) {
            case Plant::FifoAtUsbNode: ASSERT_EQ(::mkfifo((dev / "bus/usb/001/004").c_str(), 0444), 0); break;
            case Plant::FifoAtHidrawNode: ASSERT_EQ(::mkfifo((dev / "hidraw0").c_str(), 0444), 0); break;
            case Plant::FuseFileAtHidrawNode:
                standIn = std::make_unique<HidrawStandIn>(dev, controller);
                break;
        }
        if (standIn && !standIn->mounted()) {
            std::cout << "skipped: " << c.what << " (" << standIn->why() << ")\n";
            continue;
        }
        std::vector<std::string> command = {"/usr/bin/timeout", "10"};
        if (c.otherUser) command.insert(command.end(), asOtherUser.begin(), asOtherUser.end());
        command.push_back(client.string());
        std::string out;
        const int status = RunProgram(command, {"ZELLPORT_SYSFS_ROOT=" + sys.string(), "ZELLPORT_DEV_ROOT=" + dev.string()},
                                      scratch.path() / "out.txt", &out);
        EXPECT_NE(status, 124) << c.what << ": still waiting after 10 s\n" << out;
        EXPECT_NE(out.find("port 4 status=3 type=0 class=07/01/02 name=\""), std::string::npos) << c.what << "\n" << out;
        EXPECT_NE(out.find("handles open=0\n"), std::string::npos) << c.what << "\n" << out;
        if (c.plant != Plant::FifoAtUsbNode) {
            EXPECT_EQ(status, 1) << c.what << ": no controller\n" << out;
            EXPECT_EQ(out.find("value usage="), std::string::npos) << c.what << "\n" << out;
            if (standIn) {
                EXPECT_EQ(standIn->ioctls(), 0) << c.what << ": not one request reached it";
            }
        }
    }
}

}  // namespace
}  // namespace zp::testing
