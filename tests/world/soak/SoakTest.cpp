// The soak: four computers on one simulated switch under a seeded random mix of
// gestures, world changes, faults, print jobs and restarts, checked after every step
// and, after quiet ticks, for agreement between every window and the switch. A failure
// prints its seed and the shortest event list found that still fails.
//
// ZELLPORT_SOAK_SEED   the first run's seed (default below); run n uses seed + n
// ZELLPORT_SOAK_TICKS  ticks to run in all (default: a short run of a few seconds);
//                      100000 for the long run
// ZELLPORT_SOAK_EVENTS the kinds of event to draw from, as the text form names them
//                      ("drag,plug,unplug,fault-open"; "fault" for every fault)
// ZELLPORT_SOAK_ALL=1  draw from every kind of event
// ZELLPORT_SOAK_TRACE=1 the fixed lists print the world after every event
#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tests/world/soak/Shrink.h"
#include "tests/world/soak/SoakEvent.h"
#include "tests/world/soak/SoakWorld.h"

namespace {

using soak::Event;
using soak::Op;

constexpr std::uint64_t kDefaultSeed = 20261219;
constexpr std::uint64_t kShortRunTicks = 2000;
constexpr int kEventsPerRun = 250;
// Long enough for a monitor parked by failed opens to be woken, to tick once after, and
// for the others to tick once more and read what that tick published: a convergence the
// program bounds by its wake is not judged before the bound. Within a round the computers
// tick in order, so a kind a woken computer publishes reaches one that ticked before it
// only in the next round.
const int kQuietTicks = soak::RoundsPerWake() + 2;
constexpr int kShrinkBudget = 400;
// What the random runs draw from by default: the kinds of event that every computer
// follows to agreement today; the others join as the program learns to converge on them.
constexpr const char* kConverging = "tick,drag,rmark,dblclick,plug,unplug,busy,switch,print,spool,jobs,fault-read,cable,power,close,start";

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    return std::strtoull(text, nullptr, 10);
}

soak::Mix RunMix() {
    if (EnvNumber("ZELLPORT_SOAK_ALL", 0) != 0) return soak::Mix::Everything();
    soak::Mix mix;
    std::string error;
    const char* words = std::getenv("ZELLPORT_SOAK_EVENTS");
    EXPECT_TRUE(soak::Mix::FromWords(words && *words ? words : kConverging, mix, error)) << error;
    return mix;
}

// The failure's kind (what was found wrong, without numbers), so that shrinking keeps to
// the fault it started from.
std::string FailureKind(const std::string& failure) {
    std::string text = failure.substr(0, failure.find(';'));
    const bool settling = text.rfind("after ", 0) == 0;
    if (const std::size_t colon = text.rfind(": "); colon != std::string::npos) text = text.substr(colon + 2);
    std::string kind = settling ? "settled|" : "step|";
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) kind += c;
    }
    return kind;
}

std::string ShrunkReport(const std::vector<Event>& events, const soak::Outcome& outcome) {
    std::vector<Event> prefix(events.begin(), events.begin() + std::min<std::ptrdiff_t>(outcome.step + 1, events.size()));
    const std::string kind = FailureKind(outcome.failure);
    const std::vector<Event> shortest = soak::Shrink<Event>(
        prefix,
        [&](const std::vector<Event>& candidate) {
            const soak::Outcome o = soak::Run(candidate, kQuietTicks);
            return !o.failure.empty() && FailureKind(o.failure) == kind;
        },
        kShrinkBudget);
    const soak::Outcome again = soak::Run(shortest, kQuietTicks);
    std::ostringstream s;
    s << outcome.failure << "\nshortest list that still fails (" << shortest.size() << " of " << events.size()
      << " events; it fails with: " << again.failure << "):\n"
      << soak::ListText(shortest);
    return s.str();
}

// The offscreen platform cannot grab the mouse and says so at every drag.
class QuietGrabWarnings : public ::testing::Environment {
public:
    void SetUp() override {
        previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (text.contains("grabbing the mouse")) return;
            if (previous_) previous_(type, context, text);
        });
    }

private:
    static inline QtMessageHandler previous_ = nullptr;
};
const auto* const kQuietGrabWarnings = ::testing::AddGlobalTestEnvironment(new QuietGrabWarnings);

TEST(Soak, EveryComputerAgreesWithTheSwitchAfterARandomRun) {
    const std::uint64_t seed = EnvNumber("ZELLPORT_SOAK_SEED", kDefaultSeed);
    const std::uint64_t target = EnvNumber("ZELLPORT_SOAK_TICKS", kShortRunTicks);
    const soak::Mix mix = RunMix();
    std::cout << "soak seed " << seed << ", " << target << " ticks" << std::endl;
    std::uint64_t ticks = 0;
    for (std::uint64_t run = 0; ticks < target; ++run) {
        const std::vector<Event> events = soak::RandomEvents(seed + run, kEventsPerRun, mix);
        soak::Outcome outcome;
        {
            soak::SoakWorld world;
            for (std::size_t n = 0; n < events.size() && outcome.failure.empty(); ++n) {
                outcome.failure = world.Apply(events[n]);
                outcome.step = static_cast<int>(n);
            }
            if (outcome.failure.empty()) {
                outcome.failure = world.Settle(kQuietTicks);
                outcome.step = static_cast<int>(events.size());
            }
            ticks += world.ticks();
        }
        if (!outcome.failure.empty()) {
            FAIL() << "seed " << (seed + run) << " (ZELLPORT_SOAK_SEED=" << seed << ", run " << run << "): "
                   << ShrunkReport(events, outcome);
        }
    }
    std::cout << "soak passed: " << ticks << " ticks" << std::endl;
}

// Event lists kept beside the test, each named after a fault it once had.
class SoakCase : public ::testing::TestWithParam<std::string> {};

TEST_P(SoakCase, EveryComputerAgreesWithTheSwitch) {
    std::ifstream in(GetParam());
    std::stringstream text;
    text << in.rdbuf();
    std::vector<Event> events;
    std::string error;
    ASSERT_TRUE(soak::ParseList(text.str(), events, error)) << error;
    ASSERT_FALSE(events.empty());
    const soak::Outcome outcome = soak::Run(events, kQuietTicks, EnvNumber("ZELLPORT_SOAK_TRACE", 0) != 0);
    EXPECT_EQ(outcome.failure, "") << "at event " << (outcome.step + 1);
}

std::vector<std::string> CaseFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(ZELLPORT_SOAK_CASES)) {
        if (entry.path().extension() == ".txt") files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

INSTANTIATE_TEST_SUITE_P(Lists, SoakCase, ::testing::ValuesIn(CaseFiles()), [](const auto& info) {
    std::string name = std::filesystem::path(info.param).stem().string();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
});

// The text form reads back as the same events, so that a printed list can be kept.
TEST(SoakEvents, TheTextFormReadsBack) {
    const std::vector<Event> events = soak::RandomEvents(7, 400, soak::Mix::Everything());
    std::vector<Event> back;
    std::string error;
    ASSERT_TRUE(soak::ParseList(soak::ListText(events), back, error)) << error;
    EXPECT_EQ(soak::ListText(back), soak::ListText(events));
    for (const char* bad : {"drag 5 port 1 hub", "plug 1", "fault read 0", "tick 1 2", "drag 1 slot 1 pc 2"}) {
        Event e;
        EXPECT_FALSE(soak::Parse(bad, e, error)) << bad;
    }
}

}  // namespace
