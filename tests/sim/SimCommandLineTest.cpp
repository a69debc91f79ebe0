// zellport-sim's command line: clear refusals with their exit codes, and a world file
// that a refused command leaves exactly as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "TempWorld.h"
#include "sim/tool/SimCommand.h"

namespace zp::sim::tool {
namespace {

// Runs the simulator's commands inside the test process and judges them as a shell user would, by
// exit code and printed text. Sim passes the words to RunSimCommandLine with string streams in
// place of the console. The world file carries the state from one command to the next, so the
// tests also read it back, either parsed through TempWorld or as raw bytes through Contents.
struct Outcome {
    int code;
    std::string out, err;
};

// A null world means that no file is given beside the words: they must then name one with --world,
// or a command that needs a world ends as a usage error.
Outcome Sim(const std::vector<std::string>& words, const char* world) {
    std::ostringstream out, err;
    int code = RunSimCommandLine(words, world, out, err);
    return {code, out.str(), err.str()};
}

// Binary mode keeps every byte as it is, so equal strings mean an untouched file. A file that
// cannot be opened gives an empty string.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SimCommandLine, RefusesBadCommandsClearlyAndLeavesTheWorldAlone) {
    TempWorld t;
    // Several cases rest on this switch: port 3 is taken, so a mouse cannot go there, while ports
    // 1 and 2 stay empty, so nothing can be unplugged from 1 and 2.1 finds no switch.
    ASSERT_EQ(Sim({"plug", "3", "switch"}, t.path().c_str()).code, kDone);
    const std::string before = Contents(t.path());
    // The text in says is looked for anywhere in the error output, but one that ends in a newline
    // must be the whole of it.
    struct Case {
        std::vector<std::string> words;
        int code;
        const char* says;
    };
    // No case may change the world, so the cases do not depend on each other and can stand in any
    // order.
    const Case cases[] = {
        {{"plug", "2", "toaster"}, kFailed, "unknown preset 'toaster'"},
        // A port or computer that cannot exist is a usage error; one the world lacks a refusal.
        {{"plug", "5", "mouse"}, kUsage, "zellport-sim plug: '5' is not a port"},
        {{"plug", "0", "mouse"}, kUsage, "'0' is not a port"},
        {{"unplug", "2.x"}, kUsage, "'2.x' is not a port"},
        {{"busy", "1.", "on"}, kUsage, "'1.' is not a port"},
        {{"switch", "9", "2"}, kUsage, "'9' is not a port"},
        {{"fault", "read", "next", "1", "--switch", "3.7"}, kUsage, "'3.7' is not a port"},
        {{"plug", "2.1", "mouse"}, kFailed, "no switch on port 2"},
        {{"plug", "3", "mouse"}, kFailed, "port 3 is in use"},
        {{"unplug", "1"}, kFailed, "nothing is plugged into port 1"},
        {{"switch", "1", "5"}, kUsage, "switch PORT PC"},
        {{"cable", "9", "off"}, kUsage, "cable PC on|off"},
        {{"busy", "1", "maybe"}, kUsage, "busy PORT on|off"},
        {{"fault", "read", "rate", "1.5"}, kUsage, "zellport-sim fault: rate takes a number 0..1\n"},
        {{"fault", "read", "next", "-1"}, kUsage, "zellport-sim fault: next takes a count 0..1000000000\n"},
        {{"plug", "2"}, kUsage, "usage: zellport-sim plug PORT PRESET\n"},
        {{"print", "1", "No Such Printer"}, kFailed, "has no printer"},
        {{"new"}, kFailed, "already exists"},
        {{"explode"}, kUsage, "unknown command"},
        {{"--verbose", "show"}, kUsage, "unknown option"},
        {{"-v", "show"}, kUsage, "unknown option '-v'"},
        {{"--world"}, kUsage, "--world needs a FILE"},
        // The state file is JSON, which holds UTF-8 only: refused, not a crash.
        {{"print", "1", "Office Laser", "Report \xff.pdf"}, kFailed, "not UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        Outcome r = Sim(c.words, t.path().c_str());
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // One message, with one prefix.
        const std::string said = c.says;
        // With "zellport-sim fault: rate takes a number 0..1\n", for example, a second prefix or
        // an added usage line fails the test.
        if (said.back() == '\n') {
            EXPECT_EQ(r.err, said);
        }
        // Compared after each command, so that the trace names the one that touched the file.
        EXPECT_EQ(Contents(t.path()), before);
    }
}

TEST(SimCommandLine, APortSwitchesToAnyComputerNumberCabledOrNot) {
    TempWorld t(2);
    const char* world = t.path().c_str();
    // With its cable off, computer 1 must still be a valid target for the switch below.
    ASSERT_EQ(Sim({"cable", "1", "off"}, world).code, kDone);
    EXPECT_EQ(Sim({"switch", "2", "1"}, world).code, kDone);
    // Upstream port 4 has no computer in a world of two: the switch's button goes there too.
    EXPECT_EQ(Sim({"switch", "3", "4"}, world).code, kDone);
    // Ports count from 1 on the command line and from 0 in the vector: port 2 is ports[1] and port
    // 3 is ports[2].
    EXPECT_EQ(t.Load().switches[0].ports[1].switchedTo, 1);
    EXPECT_EQ(t.Load().switches[0].ports[2].switchedTo, 4);
    // Cabling a computer the world does not have is the world's refusal, not a usage error.
    Outcome absent = Sim({"cable", "4", "on"}, world);
    EXPECT_EQ(absent.code, kFailed);
    EXPECT_NE(absent.err.find("no computer 4"), std::string::npos) << absent.err;
}

TEST(SimCommandLine, HelpTellsTheExitStatuses) {
    // Help must work without a world, hence the null, and goes to the normal output, not the error
    // stream.
    const std::string help = Sim({"--help"}, nullptr).out;
    for (const char* status : {"0 done", "1 the world refused", "2 the command line"})
        EXPECT_NE(help.find(status), std::string::npos) << status;
}

TEST(SimCommandLine, NeedsAWorldThatExistsAndParses) {
    TempWorld t;
    // Naming no world at all is a usage error, while naming one that is missing is a failure of
    // the command.
    EXPECT_EQ(Sim({"show"}, nullptr).code, kUsage);
    Outcome missing = Sim({"--world", t.folder() + "/none.json", "plug", "1", "mouse"}, nullptr);
    EXPECT_EQ(missing.code, kFailed);
    EXPECT_NE(missing.err.find("does not exist"), std::string::npos);
    // Looking at a world that is not there leaves nothing behind.
    EXPECT_EQ(Sim({"--world", t.folder() + "/absent.json", "show"}, nullptr).code, kFailed);
    // Taking the writers' lock would create the file beside the world, so its absence shows that a
    // mere look took none.
    EXPECT_FALSE(std::ifstream(t.folder() + "/absent.json.lock").good());

    // JSON cut off in the middle, as a half-written file would be. The edit must refuse it and
    // keep these exact bytes.
    std::ofstream(t.path(), std::ios::trunc) << "{\"format\": 1, \"computers\": [";
    Outcome corrupt = Sim({"plug", "1", "mouse"}, t.path().c_str());
    EXPECT_EQ(corrupt.code, kFailed);
    EXPECT_NE(corrupt.err.find("left as it is"), std::string::npos);
    EXPECT_EQ(Contents(t.path()), "{\"format\": 1, \"computers\": [");
    // Force replaces even a file that cannot be parsed. Two computers, unlike the four that
    // TempWorld made, prove that the new world was written.
    EXPECT_EQ(Sim({"new", "--force", "--computers", "2"}, t.path().c_str()).code, kDone);
    EXPECT_EQ(t.Load().computers.size(), 2u);
}

// The headsets' former names still plug and load, and are kept under the present names.
TEST(SimCommandLine, FormerPresetNamesFindThePresentOnes) {
    TempWorld t(2);
    const char* w = t.path().c_str();
    ASSERT_EQ(Sim({"plug", "1", "composite"}, w).code, kDone);
    ASSERT_EQ(Sim({"plug", "2", "headset-bare"}, w).code, kDone);
    // The former name is translated when the device is plugged, so the world already holds the
    // present one.
    EXPECT_EQ(t.Load().switches[0].ports[0].preset, "headset-speaker");

    // The file is now put back to the former names by hand, to test the translation on loading as
    // well. The quotes belong to the search text, so only a whole JSON string matches.
    std::string text = Contents(t.path());
    for (const auto& [now, before] : {std::pair{"\"headset-speaker\"", "\"composite\""},
                                      std::pair{"\"headset-bare\"", "\"composite-bare\""}}) {
        const std::size_t at = text.find(now);
        // Replacing at npos would throw, so the test stops here with the file's text if the name
        // is missing.
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, std::string_view(now).size(), before);
    }
    std::ofstream(t.path(), std::ios::binary | std::ios::trunc) << text;
    const World loaded = t.Load();
    EXPECT_EQ(loaded.switches[0].ports[0].preset, "headset-speaker");
    EXPECT_EQ(loaded.switches[0].ports[1].preset, "headset-bare");
}

TEST(SimCommandLine, ShowJsonDecodesTheValuesAndWhatEachComputerSees) {
    TempWorld t(2);
    const char* w = t.path().c_str();
    ASSERT_EQ(Sim({"plug", "2", "scanner"}, w).code, kDone);
    ASSERT_EQ(Sim({"switch", "2", "2"}, w).code, kDone);
    ASSERT_EQ(Sim({"busy", "2", "on"}, w).code, kDone);
    Outcome r = Sim({"show", "--json"}, w);
    ASSERT_EQ(r.code, kDone) << r.err;
    nlohmann::json j = nlohmann::json::parse(r.out);
    const nlohmann::json& port = j["switches"][0]["ports"][1];
    EXPECT_EQ(port["device"], "scanner");
    EXPECT_EQ(port["switchedTo"], 2);
    EXPECT_EQ(port["busy"], true);
    EXPECT_EQ(j["switches"][0]["connected"], nlohmann::json({1, 2}));
    // Takes the computer's number counted from 1. An entry without a preset yields the empty
    // string instead of throwing, so it is simply passed over.
    auto sees = [&](int pc) {
        for (const nlohmann::json& n : j["computers"][pc - 1]["sees"])
            if (n.value("preset", "") == "scanner") return true;
        return false;
    };
    // Port 2 is switched to computer 2, so the scanner must show up there and nowhere else.
    EXPECT_FALSE(sees(1));
    EXPECT_TRUE(sees(2));
    Outcome text = Sim({"show"}, w);
    EXPECT_NE(text.out.find("port 2: scanner, switched to PC 2, printer busy"), std::string::npos) << text.out;

    // A world file whose name is not UTF-8 is still shown.
    const std::string oddName = t.folder() + "/world-\xe9.json";
    std::ofstream(oddName, std::ios::binary) << Contents(t.path());
    Outcome odd = Sim({"show", "--json"}, oddName.c_str());
    ASSERT_EQ(odd.code, kDone) << odd.err;
    EXPECT_EQ(nlohmann::json::parse(odd.out)["switches"][0]["ports"][1]["device"], "scanner");
}

}  // namespace
}  // namespace zp::sim::tool
