// zellportctl watch: one event per change of the switch's values, in the order they
// happened, told against the reading before.
#include <functional>

#include <nlohmann/json.hpp>

#include "cli/SwitchChanges.h"
#include "tests/cli/SimCtlFixture.h"

namespace zp::cli {
namespace {

// Checks how zellportctl watch turns successive readings of the switch into events, first through
// the command and then through DescribeChanges alone. WatchWhile takes over the pauses of the
// watch loop: instead of waiting, each pause runs one step that changes the world file, and the
// next reading finds the change. The direct test passes two made-up readings at a time, which
// reaches combinations of values that are awkward to bring about with commands.
class Watch : public SimCtlFixture {
protected:
    // Runs watch on computer 1; before each reading after the first, the next step.
    Result WatchWhile(const std::vector<std::string>& words, const std::vector<std::function<void()>>& steps) {
        std::size_t next = 0;
        bool done = false;
        // The first function says when to stop, the second replaces the wait. Done is set only at
        // the pause after the last step, so that step's change is still read and reported.
        WatchControl control{[&] { return done; },
                             [&](int) {
                                 if (next < steps.size())
                                     steps[next++]();
                                 else
                                     done = true;
                             }};
        return Ctl(1, words, control);
    }
};

TEST_F(Watch, PlugAssignReleaseUnplugAreToldInOrder) {
    // The steps run inside the watch command, and each Ctl in them installs computer 2's backends
    // for its own duration only. The fault makes one reading fail, which is told as lost; the
    // empty last step gives time for one more reading, told as back.
    const Result r = WatchWhile({"watch", "--json", "--interval", "50"}, {
        [&] { Sim({"plug", "2", "scanner"}); },
        [&] { EXPECT_EQ(Ctl(2, {"assign", "2", "3"}).code, kCtlDone); },
        [&] { EXPECT_EQ(Ctl(2, {"mark", "2", "on"}).code, kCtlDone); },
        [&] { EXPECT_EQ(Ctl(2, {"release", "2"}).code, kCtlDone); },
        [&] { Sim({"unplug", "2"}); },
        [&] { Sim({"cable", "3", "off"}); },
        [&] { Sim({"fault", "read", "next", "1"}); },
        [] {},
    });
    ASSERT_EQ(r.code, kCtlDone) << r.err;
    std::vector<std::string> events, texts;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json j = nlohmann::json::parse(line);
        events.push_back(j["event"]);
        texts.push_back(j["text"]);
        EXPECT_TRUE(j.contains("time"));
    }
    // A release takes the R mark with it.
    EXPECT_EQ(events, (std::vector<std::string>{"plug", "switch", "assign", "mark", "release", "mark", "unplug",
                                                "disconnect", "lost", "back"}));
    // Stops the test here if events are missing, since the lines below index into the list.
    ASSERT_EQ(texts.size(), 10u);
    // The text says device and not scanner because no kind is stored for the port in this run.
    EXPECT_EQ(texts[2], "port 2: device now owned by PC 3");
    EXPECT_EQ(texts[4], "port 2: device released into the hub box");
    EXPECT_EQ(texts[7], "PC 3 no longer connected to the switch");
}

TEST_F(Watch, WithoutASwitchAtTheStartThereIsNothingToWatch) {
    Sim({"cable", "1", "off"});
    const Result r = WatchWhile({"watch"}, {});
    EXPECT_EQ(r.code, kCtlNoSwitch);
    EXPECT_NE(r.err.find("no switch found"), std::string::npos);
    EXPECT_TRUE(r.out.empty());
}

// Changes seen in one reading come per port in the order a device lives them.
TEST(SwitchChanges, EachValueChangeIsOneSentence) {
    // Builds a reading in which only port 2 and the connected computers are set: entry 1 is the
    // port's control value, entry 5 its device value, entry 8 the mask with one bit per PC.
    auto values = [](int control, int device, int mask) {
        HubFeatures f{};
        f.entries[1].value = static_cast<std::uint32_t>(control);  // port 2
        f.entries[5].value = static_cast<std::uint32_t>(device);
        f.entries[8].value = static_cast<std::uint32_t>(mask);
        return f;
    };
    struct Case {
        int control0, device0, control1, device1;
        std::vector<std::string> texts;
    };
    // In the control value the low three bits are the PC, 0x08 means attached and 0x20 busy: 0x09
    // is attached on PC 1, 0x0B on PC 3, 0x29 busy on PC 1. A device is named by the kind in the
    // new reading, or by the old one if the new has none, as when 0x49 becomes 0x00.
    const Case cases[] = {
        {0x00, 0x00, 0x09, 0x07, {"port 2: scanner plugged in", "port 2: identified as scanner", "port 2: switched to PC 1"}},
        {0x09, 0x07, 0x0B, 0x47, {"port 2: switched to PC 3", "port 2: scanner now owned by PC 2"}},
        {0x0B, 0x57, 0x0B, 0x07, {"port 2: scanner released into the hub box", "port 2: scanner R mark off"}},
        {0x09, 0x09, 0x09, 0x0C, {"port 2: printer is now the default printer"}},
        {0x09, 0x0C, 0x29, 0x09, {"port 2: printer is no longer the default printer", "port 2: printer busy"}},
        {0x09, 0x49, 0x01, 0x49, {"port 2: printer unplugged"}},
        {0x01, 0x49, 0x01, 0x00, {"port 2: no kind stored any more", "port 2: printer released into the hub box"}},
        {0x09, 0x07, 0x09, 0x07, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> texts;
        for (const SwitchChange& change : DescribeChanges(values(c.control0, c.device0, 0x0F), values(c.control1, c.device1, 0x0F)))
            texts.push_back(change.text);
        EXPECT_EQ(texts, c.texts);
    }
    // From 0x0F to 0x0B only bit 2 goes away, and as bit 0 is PC 1 that is PC 3.
    const std::vector<SwitchChange> gone = DescribeChanges(values(0, 0, 0x0F), values(0, 0, 0x0B));
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].event, "disconnect");
    EXPECT_EQ(gone[0].pc, 3);
}

}  // namespace
}  // namespace zp::cli
