// assign, release, mark and default-printer on a simulated world: what each writes, and
// that every refusal says why, exits with its code and writes nothing.
#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/cli/SimCtlFixture.h"

namespace zp::cli {
namespace {

// Runs the gesture commands against the simulated switch and compares the values stored in the
// world file before and after. A test plugs devices in with Sim, puts a port into the wanted state
// with SetDeviceValue, runs one command as a chosen computer with Ctl, and reads the file again,
// since nothing is kept in memory between commands. Accepted gestures are checked by the exact
// value they leave; refusals and gestures with nothing to do must leave the ports as they were.
class GestureCommands : public SimCtlFixture {
protected:
    nlohmann::json World() {
        nlohmann::json w;
        std::ifstream(world_) >> w;
        return w;
    }
    // The stored device value of port (1..4), as a computer that sees the device wrote it.
    void SetDeviceValue(int port, int value) {
        nlohmann::json w = World();
        w["switches"][0]["ports"][port - 1]["deviceValue"] = value;
        // The temporary stream is closed at the end of this statement, so the whole file is on
        // disk before the next command opens it.
        std::ofstream(world_) << w.dump();
    }
    int DeviceValue(int port) { return World()["switches"][0]["ports"][port - 1]["deviceValue"].get<int>(); }
    int SwitchedTo(int port) { return World()["switches"][0]["ports"][port - 1]["switchedTo"].get<int>(); }
    // All stored values of the ports together, so one comparison shows that a command changed none
    // of them.
    nlohmann::json Ports() { return World()["switches"][0]["ports"]; }
};

TEST_F(GestureCommands, AssignReleaseAndMarkWriteTheGesturesValues) {
    Sim({"plug", "2", "scanner"});
    SetDeviceValue(2, 0x17);  // identified, R mark on, in the hub box

    // A device value holds the kind in bits 0-3, the R mark in bit 4 and the owner in bits 5-7,
    // with owner 0 for the hub box. 0x17 is kind 7 with the mark; owner 3 adds 0x60, which gives
    // 0x77.
    Result r = Ctl(1, {"assign", "2", "3"});
    ASSERT_EQ(r.code, kCtlDone) << r.err;
    EXPECT_EQ(r.out, "port 2: scanner now owned by PC 3\n");
    EXPECT_EQ(SwitchedTo(2), 3);
    EXPECT_EQ(DeviceValue(2), 0x77) << "from the hub box the R mark stays";

    // Run as computer 2 while PC 3 owns the device, so this is a move from one owner to another:
    // the owner becomes 4 and bit 4 is cleared, 0x77 to 0x87.
    r = Ctl(2, {"assign", "2", "4", "--json"});
    ASSERT_EQ(r.code, kCtlDone) << r.err;
    nlohmann::json j = nlohmann::json::parse(r.out);
    // The array comparison fixes the order too: the assign request goes out before the new device
    // value, 135, which is 0x87.
    EXPECT_EQ(j["writes"], nlohmann::json::parse(R"([{"usage":43,"value":4},{"usage":42,"value":135}])"));
    EXPECT_EQ(j["pc"], 4);
    EXPECT_EQ(j["changed"], true);
    EXPECT_EQ(DeviceValue(2), 0x87) << "from another computer's tile the R mark is left behind";

    r = Ctl(1, {"mark", "2", "on"});
    EXPECT_EQ(r.out, "port 2: scanner R mark on\n");
    EXPECT_EQ(DeviceValue(2), 0x97);
    // Release clears the owner and the R mark together and keeps the kind: 0x97 becomes 0x07.
    r = Ctl(1, {"release", "2"});
    EXPECT_EQ(r.out, "port 2: scanner released into the hub box\n");
    EXPECT_EQ(DeviceValue(2), 0x07);
    EXPECT_EQ(SwitchedTo(2), 4) << "a release sends no assign request";
}

TEST_F(GestureCommands, WhatIsSoAlreadyIsSaidAndNothingWritten) {
    Sim({"plug", "2", "printer"});
    struct Case {
        int value;
        std::vector<std::string> command;
        const char* says;
    };
    // 0x69 is a printer (kind 9) owned by PC 3, 0x79 the same with the R mark, 0x09 a printer in
    // the hub box and 0x0C the default printer, which has a kind of its own. Only the stored value
    // is set here, not where the port is switched to.
    const Case cases[] = {
        {0x69, {"assign", "2", "3"}, "already with PC 3"},
        {0x09, {"release", "2"}, "already in the hub box"},
        {0x79, {"mark", "2", "on"}, "R mark on already"},
        {0x0C, {"default-printer", "2", "--json"}, "default printer already"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        SetDeviceValue(2, c.value);
        const nlohmann::json before = Ports();
        Result r = Ctl(1, c.command);
        EXPECT_EQ(r.code, kCtlDone) << r.err;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_EQ(Ports(), before);
    }
}

TEST_F(GestureCommands, RefusalsAndBadWordsWriteNothingAndSayWhy) {
    Sim({"plug", "2", "printer"});
    Sim({"plug", "3", "scanner"});
    Sim({"plug", "4", "printer-inkjet"});
    struct Case {
        std::vector<std::string> setup;  // a simulator command, run after a fresh start
        int port2, port3, port4;         // device values
        std::vector<std::string> command;
        int code;
        const char* says;
    };
    // The plain numbers are device values in the hub box: 9 printer, 7 scanner, 12 default
    // printer. 0x49 and 0x47 are a printer and a scanner owned by PC 2. The busy printer to be
    // released needs an owner, because releasing one with value 9 would have nothing to do.
    const Case cases[] = {
        {{}, 9, 7, 9, {"assign", "1", "2"}, kCtlRefused, "port 1: nothing is attached"},
        {{"cable", "4", "off"}, 9, 7, 9, {"assign", "3", "4"}, kCtlRefused, "PC 4 is not connected"},
        {{"busy", "2", "on"}, 9, 7, 9, {"assign", "2", "3"}, kCtlRefused, "the printer is busy"},
        {{"busy", "2", "on"}, 0x49, 7, 9, {"release", "2"}, kCtlRefused, "the printer is busy"},
        {{}, 12, 7, 9, {"assign", "2", "3"}, kCtlRefused, "default printer"},
        {{}, 9, 7, 9, {"mark", "3", "on"}, kCtlRefused, "hub box"},
        {{}, 12, 0x47, 9, {"mark", "2", "on"}, kCtlRefused, "no R mark"},
        {{}, 9, 7, 9, {"default-printer", "3"}, kCtlRefused, "not a printer"},
        {{}, 12, 7, 9, {"default-printer", "4"}, kCtlRefused, "port 2 is the default printer"},
        {{}, 0x49, 7, 9, {"default-printer", "2"}, kCtlRefused, "given to PC 2"},
        {{}, 9, 7, 9, {"assign", "0", "1"}, kCtlUsage, "port '0' is not 1..4"},
        {{}, 9, 7, 9, {"assign", "1", "5"}, kCtlUsage, "computer '5' is not 1..4"},
        {{}, 9, 7, 9, {"assign", "1"}, kCtlUsage, "usage: zellportctl assign PORT PC"},
        {{}, 9, 7, 9, {"mark", "3", "maybe"}, kCtlUsage, "not on or off"},
        {{}, 9, 7, 9, {"release", "12"}, kCtlUsage, "not 1..4"},
        {{}, 9, 7, 9, {"watch", "--interval", "10"}, kCtlUsage, "50..60000"},
        {{}, 9, 7, 9, {"watch", "--verbose"}, kCtlUsage, "unexpected '--verbose'"},
        {{"cable", "1", "off"}, 9, 7, 9, {"assign", "2", "3"}, kCtlNoSwitch, "no switch found"},
        {{"fault", "open", "next", "1"}, 9, 7, 9, {"release", "2"}, kCtlNoController, "switch controller"},
        {{"fault", "read", "next", "1"}, 9, 7, 9, {"mark", "2", "on"}, kCtlNoAnswer, "does not answer"},
        {{"fault", "write", "next", "1"}, 9, 7, 9, {"assign", "2", "3"}, kCtlNoAnswer, "did not take the assign request"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        // All cases share one world file, so whatever an earlier setup changed is undone first:
        // the busy printer, both cables and any fault not yet used up.
        Sim({"busy", "2", "off"});
        Sim({"cable", "1", "on"});
        Sim({"cable", "4", "on"});
        Sim({"fault", "clear"});
        SetDeviceValue(2, c.port2);
        SetDeviceValue(3, c.port3);
        SetDeviceValue(4, c.port4);
        // The setup comes last, after the resets that would undo it, and the snapshot is taken
        // after it, so that only the command's own writes can show as a difference.
        if (!c.setup.empty()) Sim(c.setup);
        const nlohmann::json before = Ports();
        Result r = Ctl(1, c.command);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // Exactly one line break means one message for each failure, with no usage text or second
        // error after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_EQ(Ports(), before);
        // Checked within the loop, so a handle left open on an error path is reported with the
        // case that left it.
        EXPECT_EQ(OpenHandleCount(), 0u);
    }
}

}  // namespace
}  // namespace zp::cli
