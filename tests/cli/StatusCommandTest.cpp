// zellportctl status on a simulated world, run in-process so the open-handle count
// can be checked.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "cli/ControllerAccess.h"
#include "cli/CtlCommand.h"
#include "tests/cli/SimCtlFixture.h"
#include "platform/Handle.h"
#include "sim/SimComputer.h"
#include "sim/tool/SimCommand.h"
#include "usbtopo/USBZellport.h"

namespace zp::cli {
namespace {

// Checks what zellportctl status reports about a simulated switch, and how it fails. Most tests
// change the world file with Sim or by editing its JSON, run status as one of the computers and
// look at the parsed report, whose ports array starts at 0 for port 1. The last test goes below
// the command: it installs backends of its own and holds raw handles, so it has to close them
// itself before the fixture's final handle count.
class StatusOnSim : public SimCtlFixture {
protected:
    nlohmann::json StatusJson(int pc) {
        Result r = Ctl(pc, {"status", "--json"});
        EXPECT_EQ(r.code, kCtlDone) << r.err;
        return nlohmann::json::parse(r.out);
    }
};

TEST_F(StatusOnSim, ScannerIsSeenByTheComputerItIsSwitchedToAndAttachedForTheOther) {
    EXPECT_EQ(OpenHandleCount(), 0u);
    Sim({"plug", "2", "scanner"});

    // One scanner, read from two computers: the switch's stored values are the same for both,
    // while the seen part depends on which computer the port is switched to.
    nlohmann::json one = StatusJson(1);
    EXPECT_EQ(OpenHandleCount(), 0u);
    EXPECT_EQ(one["computer"], 1);
    EXPECT_EQ(one["switch"]["rootPort"], 1);
    EXPECT_EQ(one["connected"], nlohmann::json({1, 2, 3, 4}));
    const nlohmann::json& p1 = one["ports"][1];
    EXPECT_EQ(p1["port"], 2);
    EXPECT_EQ(p1["attached"], true);
    EXPECT_EQ(p1["switchedTo"], 1);
    EXPECT_EQ(p1["switchedHere"], true);
    EXPECT_EQ(p1["seen"]["status"], "PortDevice");
    EXPECT_EQ(p1["seen"]["classBytes"], nlohmann::json({6, 1, 1}));
    EXPECT_EQ(p1["seen"]["type"], 1);
    EXPECT_EQ(p1["seen"]["name"], "Norvik ScanDesk 4800");
    EXPECT_EQ(p1["seen"]["kind"], 7);
    EXPECT_EQ(one["ports"][0]["seen"]["statusCode"], 0);

    nlohmann::json two = StatusJson(2);
    EXPECT_EQ(two["computer"], 2);
    EXPECT_EQ(two["switch"]["controller"], 1);
    const nlohmann::json& p2 = two["ports"][1];
    EXPECT_EQ(p2["attached"], true);
    EXPECT_EQ(p2["switchedHere"], false);
    // Computer 2 learns from the switch which upstream port it is reading through; here that is
    // also its computer number.
    EXPECT_EQ(p2["readerUpstreamPort"], 2);
    EXPECT_EQ(p2["seen"]["statusCode"], PortNoDevice);

    // The text form has to tell an empty port from a device that is switched elsewhere, since this
    // computer sees nothing on its bus in either case.
    Result text = Ctl(2, {"status"});
    EXPECT_EQ(text.code, kCtlDone);
    EXPECT_NE(text.out.find("Port 2: device attached, switched to PC 1;"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("seen here: nothing (attached, switched to another computer)"), std::string::npos);
}

TEST_F(StatusOnSim, StoredValuesAreDecoded) {
    Sim({"plug", "4", "printer"});
    Sim({"busy", "4", "on"});
    Sim({"switch", "4", "3"});
    // Kind 9 with the R mark and owner 3, as another computer would have written it.
    std::string text;
    {
        std::ifstream in(world_);
        std::stringstream s;
        s << in.rdbuf();
        text = s.str();
    }
    nlohmann::json w = nlohmann::json::parse(text);
    // Edited directly, because the simulator commands above set only the attached, busy and
    // switched-to state. 0x79 is kind 9 plus 0x10 for the R mark plus 3 times 0x20 for the owner;
    // index 3 is port 4.
    w["switches"][0]["ports"][3]["deviceValue"] = 0x79;
    std::ofstream(world_) << w.dump();

    nlohmann::json status = StatusJson(1);
    const nlohmann::json& p = status["ports"][3];
    EXPECT_EQ(p["busy"], true);
    EXPECT_EQ(p["switchedTo"], 3);
    EXPECT_EQ(p["kind"], 9);
    EXPECT_EQ(p["kindName"], "USB Printer");
    EXPECT_EQ(p["redMark"], true);
    EXPECT_EQ(p["owner"], 3);
    // Port 1 was left untouched, and a port without an owner is reported as JSON null rather than
    // 0.
    EXPECT_EQ(status["ports"][0]["owner"], nullptr);
}

// A Linux machine has a bus per root hub, two per xHCI controller: the switch may hang
// below the eleventh or later, and zellportctl must reach every bus the program reaches.
TEST_F(StatusOnSim, TheSwitchIsFoundOnEveryBusTheProgramSearches) {
    struct Case {
        int buses;       // host controllers of computer 1, two root ports each
        int controller;  // the one computer 1's cable goes to
        int code;
    };
    // The switch is on the last controller each time, so the search has to get past every bus
    // before it. Controllers count from 0: with 11 buses, controller 10 is the eleventh.
    const Case cases[] = {
        {10, 9, kCtlDone},
        {11, 10, kCtlDone},
        {12, 11, kCtlDone},
        {32, 31, kCtlDone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("buses " + std::to_string(c.buses) + ", switch on controller " + std::to_string(c.controller));
        nlohmann::json w;
        std::ifstream(world_) >> w;
        // Parentheses matter here: this makes one element per bus, each holding 2 for its root
        // ports, while braces would make a list of just two numbers.
        w["computers"][0]["controllers"] = std::vector<int>(static_cast<std::size_t>(c.buses), 2);
        // The first upstream entry is computer 1's cable. Root port 2 is the last one on its
        // controller, so the search has to reach the end of the ports as well as of the buses.
        w["switches"][0]["upstream"][0]["controller"] = c.controller;
        w["switches"][0]["upstream"][0]["rootPort"] = 2;
        std::ofstream(world_) << w.dump();

        Result r = Ctl(1, {"status", "--json"});
        EXPECT_EQ(OpenHandleCount(), 0u);
        ASSERT_EQ(r.code, c.code) << r.err;
        nlohmann::json status = nlohmann::json::parse(r.out);
        EXPECT_EQ(status["switch"]["controller"], c.controller);
        EXPECT_EQ(status["switch"]["rootPort"], 2);
        // The values are those of computer 1's upstream port (bits 6-7 of port 1's control value: 0).
        EXPECT_EQ(status["computer"], 1);
    }
}

TEST_F(StatusOnSim, FailuresGiveTheirOwnExitCodesAndSayWhy) {
    struct Case {
        std::vector<std::string> setup;
        std::vector<std::string> command;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {{"cable", "1", "off"}, {"status"}, kCtlNoSwitch, "no switch found"},
        {{"fault", "open", "next", "1"}, {"status"}, kCtlNoController, "switch controller"},
        {{"fault", "read", "next", "1"}, {"status", "--json"}, kCtlNoAnswer, "does not answer"},
        {{}, {"status", "--yaml"}, kCtlUsage, "usage"},
        {{}, {"frobnicate"}, kCtlUsage, "unknown command"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        // The world made in SetUp is already there, hence --force. Starting over for each case
        // keeps a pulled cable or an unused fault from reaching the next one.
        Sim({"new", "--force"});
        if (!c.setup.empty()) Sim(c.setup);
        Result r = Ctl(1, c.command);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
        EXPECT_EQ(OpenHandleCount(), 0u);
    }
}

// A database that puts the controller at a device node of the test's choosing.
class NodeDatabase : public sim::SimDeviceDatabase {
public:
    // Only the controller's node path differs from the simulated computer 1; the rest of the
    // database is inherited, so the switch hub is still found in the world file.
    NodeDatabase(const std::string& world, std::string node)
        : sim::SimDeviceDatabase(sim::StateFile(world), 1), node_(std::move(node)) {}
    // The arguments are ignored: whichever device is asked for, the answer is the test's node.
    std::string ControllerInterfacePath(std::string_view, std::uint16_t, std::uint16_t) override { return node_; }

private:
    std::string node_;
};

TEST_F(StatusOnSim, ControllerThatCannotBeOpenedIsNamedWithWhatToDo) {
    std::string node = folder_ + "/hidraw7";
    std::ofstream(node) << "";
    ::chmod(node.c_str(), 0);
    // Declared before the ScopedBackends that points to them, so the computer and the database
    // outlive it when the test ends.
    sim::SimComputer computer(world_, 1);
    NodeDatabase database(world_, node);
    Backends b = computer.backends();
    b.usbDatabase = &database;
    ScopedBackends installed(b);
    std::int32_t count = 0;
    void* root = InitializeAndGetPorts(&count, 0);
    ASSERT_NE(root, nullptr);
    std::int32_t status = 1, type = 0;
    std::uint8_t cb[3] = {};
    char name[256] = {};
    void* hub = GetZevirERovStatus(root, &status, &type, cb, name);
    // The root handle is needed only to reach the hub; the hub's own handle stays open for both
    // diagnoses below.
    CloseHandle(root);
    ASSERT_EQ(status, PortSwitchHub);

    std::string missing = folder_ + "/hidraw9";
    {
        NodeDatabase absent(world_, missing);
        // A second set of backends on top of the first, differing only in the node path. When the
        // block ends the outer set is in force again, and the diagnosis after it sees the node
        // that exists but has mode 0.
        Backends c = b;
        c.usbDatabase = &absent;
        ScopedBackends again(c);
        std::string why = DiagnoseControllerOpen(hub);
        EXPECT_NE(why.find(missing), std::string::npos) << why;
        EXPECT_NE(why.find("No such file"), std::string::npos) << why;
    }
    std::string why = DiagnoseControllerOpen(hub);
    // Has to come before the skip, which returns from the test at once and would leave the hub
    // handle open for TearDown to count.
    CloseHandle(hub);
    // Root may open a file of mode 0, so only the permission checks are skipped; the missing node
    // has been checked by now.
    if (::geteuid() == 0) GTEST_SKIP() << "running as root: every node is accessible, no permission to lack";
    EXPECT_NE(why.find("no permission to open the switch controller at " + node), std::string::npos) << why;
    EXPECT_NE(why.find("udev"), std::string::npos) << why;
}

}  // namespace
}  // namespace zp::cli
