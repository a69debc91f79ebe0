#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <thread>

#include "TempWorld.h"
#include "sim/Snapshot.h"
#include "sim/WorldEdits.h"

namespace zp::sim {
namespace {

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Takes no lock and leaves the change counter alone. The temporary stream closes at the end of the
// statement, so the text is in the file on return.
void Overwrite(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST(StateFile, RoundTripsTheWorldAndRaisesTheCounterOnEveryWrite) {
    TempWorld t;
    World before = t.Load();
    // Port 2.4 exists only once there is a switch on port 2, so this edit must come first.
    ASSERT_TRUE(t.Edit([](World& w, std::string& e) { return PlugDevice(w, "2", "switch", e); }));
    ASSERT_TRUE(t.Edit([](World& w, std::string& e) { return PlugDevice(w, "2.4", "printer-mfp", e); }));
    World after = t.Load();
    EXPECT_EQ(after.changeCounter, before.changeCounter + 2);
    EXPECT_EQ(after.switches.size(), 2u);
    // The new switch follows the first one in the list, and its port 4 is ports[3].
    EXPECT_EQ(after.switches[1].ports[3].preset, "printer-mfp");
}

TEST(StateFile, NewKeepsAnExistingWorldUnlessForced) {
    TempWorld t;
    ASSERT_TRUE(t.Edit([](World& w, std::string& e) { return PlugDevice(w, "1", "camera", e); }));
    std::string before = Contents(t.path());
    std::string error;
    // The second argument is the force flag: without it an existing file stays, with it the file
    // is replaced. Two computers instead of TempWorld's four tell the new world from the old.
    EXPECT_FALSE(t.file().Create(NewWorld(2), false, error));
    EXPECT_NE(error.find("already exists"), std::string::npos);
    EXPECT_EQ(Contents(t.path()), before);
    EXPECT_TRUE(t.file().Create(NewWorld(2), true, error));
    EXPECT_EQ(t.Load().computers.size(), 2u);
}

TEST(StateFile, AFileThatCannotBeParsedIsRefusedAndLeftAsItWas) {
    TempWorld t;
    std::string good = Contents(t.path());
    // Starts from a fresh copy of the good text and changes the first match only, so each case
    // holds a single kind of damage.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // The cases range from text that is no JSON to well-formed JSON with a wrong value. Those on
    // faults rename the original object to "old", so that its closing brace still fits: "faults":
    // 5, "old": {...} parses, and only the value of faults is wrong.
    const std::string corrupt[] = {
        "",
        "{\"format\": 1, \"changeCounter\": 3",            // cut short
        "[1, 2, 3]",
        replaced("\"switchedTo\": 1", "\"switchedTo\": 7"),  // out of range
        replaced("\"device\": null", "\"device\": \"toaster\""),
        replaced("\"device\": null", "\"device\": null, \"cascade\": 5"),
        replaced("\"power\": true", "\"power\": \"yes\""),
        replaced("\"changeCounter\": 0", "\"changeCounter\": -3"),
        replaced("\"faults\": {", "\"faults\": {\"read\": {\"next\": 1, \"rate\": 0}}, \"old\": {"),
        replaced("\"faults\": {", "\"faults\": 5, \"old\": {"),
    };
    for (const std::string& text : corrupt) {
        SCOPED_TRACE(text.substr(0, 60));
        Overwrite(t.path(), text);
        World w;
        std::string error;
        EXPECT_FALSE(t.file().Load(w, error));
        EXPECT_NE(error.find("left as it is"), std::string::npos) << error;
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;  // said in the world's words
        // The edit itself always succeeds, so the refusal must come from reading the file.
        EXPECT_FALSE(t.file().Update([](World&, std::string&) { return true; }, error));
        EXPECT_EQ(Contents(t.path()), text);
    }
}

TEST(StateFile, MissingFileIsReportedNotCreatedByAnEdit) {
    TempWorld t;
    std::string path = t.folder() + "/absent.json";
    std::string error;
    EXPECT_FALSE(StateFile(path).Update([](World&, std::string&) { return true; }, error));
    EXPECT_NE(error.find("does not exist"), std::string::npos);
    EXPECT_FALSE(std::ifstream(path).good());
}

// Two processes that each make many edits at the same moment lose none of them.
TEST(StateFile, ConcurrentWritersInTwoProcessesLoseNoWrite) {
    TempWorld t;
    constexpr int kEdits = 150;
    // Taken before the fork, so that the counter at the end can be checked against both children's
    // edits.
    const std::uint64_t start = t.Load().changeCounter;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        // The child must leave through _exit inside this block. If it went on, it would fork
        // again, run the parent's checks and delete the shared folder in TempWorld's destructor.
        if (children[c] == 0) {
            int failures = 0;
            for (int i = 0; i < kEdits; ++i) {
                std::string error;
                // Each process counts up its own port's device value, read-modify-write.
                bool ok = StateFile(t.path()).Update(
                    [c](World& w, std::string&) {
                        // The children use different ports, but each update writes the whole
                        // world, so a stale read in one would undo the other's count. With 150
                        // edits the value stays below 256 and the mask never wraps it.
                        w.switches[0].ports[c].deviceValue = (w.switches[0].ports[c].deviceValue + 1) & 0xFF;
                        return true;
                    },
                    error);
                if (!ok) ++failures;
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
    }
    // Both children must have ended before the world is loaded, or the totals would be read too
    // early.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    World w = t.Load();
    // Two children with 150 edits each raise the counter by 300; one lost write would leave it
    // lower.
    EXPECT_EQ(w.changeCounter, start + 2 * kEdits);
    EXPECT_EQ(w.switches[0].ports[0].deviceValue, static_cast<std::uint32_t>(kEdits));
    EXPECT_EQ(w.switches[0].ports[1].deviceValue, static_cast<std::uint32_t>(kEdits));
}

}  // namespace
}  // namespace zp::sim

// A reader keeps the world it parsed only while the file is the same file: a write by
// anyone else (a new file renamed over it) and a change made inside the file are seen
// by the next read.
TEST(StateFile, AKeptReadNeverHidesAChange) {
    TempWorld t;
    const zp::sim::StateFile reader = t.file();
    const zp::sim::StateFile copy = reader;  // shares what reader keeps
    zp::sim::World w;
    std::string error;
    ASSERT_TRUE(reader.Load(w, error)) << error;
    const std::uint64_t first = w.changeCounter;

    ASSERT_TRUE(t.Edit([](zp::sim::World& x, std::string&) {
        x.switches[0].ports[2].deviceValue = 0x17;
        return true;
    }));
    // The copy shares the world that reader parsed before the edit, so it must notice that the
    // file has changed since.
    ASSERT_TRUE(copy.Load(w, error)) << error;
    EXPECT_EQ(w.changeCounter, first + 1);
    EXPECT_EQ(w.switches[0].ports[2].deviceValue, 0x17u);

    // The same length written into the file itself, as an editor saving in place does.
    std::string text;
    {
        std::ifstream in(t.path());
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The file holds decimal numbers: 0x17 is 23 and 0x18 is 24. Both texts have the same length,
    // so the file size gives no hint of the change.
    const std::string from = "\"deviceValue\": 23", to = "\"deviceValue\": 24";
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, from.size(), to);
    {
        // Opening for both reading and writing neither truncates nor replaces the file, so it
        // stays the same file. The block closes the stream, which flushes the text before the next
        // read.
        std::fstream inPlace(t.path(), std::ios::in | std::ios::out);
        inPlace.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    ASSERT_TRUE(reader.Load(w, error)) << error;
    EXPECT_EQ(w.switches[0].ports[2].deviceValue, 0x18u);
}

// A computer's snapshot is handed out again, to every copy of the file's object, only
// while the file stands; a change by any other writer gives a new one that shows it.
TEST(StateFile, ASnapshotIsSharedOnlyWhileTheFileStands) {
    TempWorld t;
    const zp::sim::StateFile reader = t.file();
    const zp::sim::StateFile copy = reader;
    const auto first = zp::sim::Snapshot::Take(reader, 1);
    ASSERT_TRUE(first && first->tree);
    EXPECT_EQ(zp::sim::Snapshot::Take(copy, 1), first) << "the file stands";
    EXPECT_NE(zp::sim::Snapshot::Take(reader, 2), first) << "another computer's tree";

    ASSERT_TRUE(t.Edit([](zp::sim::World& x, std::string& e) { return zp::sim::PlugDevice(x, "2", "scanner", e); }));
    const auto second = zp::sim::Snapshot::Take(reader, 1);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->world.changeCounter, first->world.changeCounter + 1);
    EXPECT_FALSE(second->world.switches[0].ports[1].preset.empty()) << "the plug is seen";
}

// Snapshots asked for in a burst (as a tick asks) are handed out without a look at the
// file while nothing in its folder moves; any change to the file, by any writer and in
// any way, shows in the very next one.
TEST(StateFile, ASnapshotWithoutALookNeverHidesAChange) {
    TempWorld t;
    const zp::sim::StateFile reader = t.file();
    struct Change {
        const char* name;
        std::function<void()> make;
        std::function<bool(const zp::sim::World&)> seen;
    };
    const auto value = [](const zp::sim::World& w) { return w.switches[0].ports[2].deviceValue; };
    const Change changes[] = {
        {"another writer's edit",
         [&] { ASSERT_TRUE(t.Edit([](zp::sim::World& x, std::string&) { x.switches[0].ports[2].deviceValue = 0x17; return true; })); },
         [&](const zp::sim::World& w) { return value(w) == 0x17u; }},
        {"the same length written into the file in place",
         [&] {
             std::string text = zp::sim::Contents(t.path());
             const std::size_t at = text.find("\"deviceValue\": 23");
             ASSERT_NE(at, std::string::npos);
             text.replace(at, 17, "\"deviceValue\": 24");
             std::fstream(t.path(), std::ios::in | std::ios::out).write(text.data(), std::streamsize(text.size()));
         },
         [&](const zp::sim::World& w) { return value(w) == 0x18u; }},
        {"the file replaced by a copy of another world",
         [&] {
             const std::string other = t.folder() + "/other.json";
             zp::sim::World w = zp::sim::NewWorld(4);
             w.switches[0].ports[2].deviceValue = 0x19;
             std::string error;
             ASSERT_TRUE(zp::sim::StateFile(other).Create(w, false, error)) << error;
             ASSERT_EQ(std::rename(other.c_str(), t.path().c_str()), 0);
         },
         [&](const zp::sim::World& w) { return value(w) == 0x19u; }},
    };
    for (const Change& c : changes) {
        // A burst: the first looks, the rest are handed out as they are.
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(zp::sim::Snapshot::Take(reader, 1)) << c.name;
        c.make();
        const auto now = zp::sim::Snapshot::Take(reader, 1);
        ASSERT_TRUE(now) << c.name;
        EXPECT_TRUE(c.seen(now->world)) << c.name << " is not seen";
    }
}

// A held look answers its thread's run of questions from the look at the first; a write
// of its own, its release, and every other thread see the file as it is.
TEST(StateFile, AHeldLookAnswersFromOneLookUntilItWritesOrIsReleased) {
    TempWorld t;
    const zp::sim::StateFile reader = t.file();
    const auto value = [&](const zp::sim::StateFile& f) {
        const auto s = zp::sim::Snapshot::Take(f, 1);
        return s ? s->world.switches[0].ports[2].deviceValue : 0xFFFFFFFFu;
    };
    const auto writeElsewhere = [&](std::uint32_t v) {
        ASSERT_TRUE(t.Edit([v](zp::sim::World& x, std::string&) { x.switches[0].ports[2].deviceValue = v; return true; }));
    };
    // The folder is watched from the first snapshot on.
    for (int i = 0; i < 2; ++i) value(reader);

    ASSERT_TRUE(reader.HoldLook());
    EXPECT_EQ(value(reader), 0u);
    writeElsewhere(0x11);
    EXPECT_EQ(value(reader), 0u) << "the run is answered from its first look";
    const zp::sim::StateFile copy = reader;
    std::string error;
    ASSERT_TRUE(copy.Update([](zp::sim::World& x, std::string&) { x.switches[0].ports[3].deviceValue = 0x05; return true; }, error)) << error;
    EXPECT_EQ(value(reader), 0x11u) << "after its own write the run looks again";

    writeElsewhere(0x12);
    std::uint32_t otherThread = 0;
    bool otherHolds = true;
    std::thread([&] {
        otherHolds = reader.HoldLook();
        otherThread = value(reader);
    }).join();
    EXPECT_FALSE(otherHolds) << "one thread holds the look";
    EXPECT_EQ(otherThread, 0x12u) << "another thread looks for itself";

    writeElsewhere(0x13);
    reader.ReleaseLook();
    EXPECT_EQ(value(reader), 0x13u) << "released, every question looks";
    ASSERT_TRUE(reader.HoldLook()) << "free again";
    reader.ReleaseLook();
}
