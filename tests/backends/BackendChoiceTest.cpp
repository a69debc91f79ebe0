/*
 * Checks how settings turn into the process's current USB, HID and spooler backends. Settings come
 * from environment variables or are filled in by hand; a BackendChoice built from them installs
 * the simulator's backends if they name a world, else the Linux ones. The choice lasts as long as
 * the object, and its end puts the previous backends back, so tests keep it in a block and look at
 * CurrentBackends() inside and after. Environment and current backends are shared by the whole
 * process, so variables are unset and backends restored before a test ends.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "backends/BackendChoice.h"
#include "platform/hid/linux/HidrawAccess.h"
#include "platform/spool/NoSpooler.h"
#include "platform/spool/cups/CupsSpooler.h"
#include "platform/usb/linux/SysfsHost.h"
#include "sim/SimHost.h"
#include "sim/SimSpooler.h"
#include "sim/StateFile.h"

namespace zp {
namespace {

// Sets both variables for one case and removes them at its end. Null removes a variable instead of
// leaving it alone, so a value from the shell that runs the tests cannot slip into a case.
class Environment {
public:
    Environment(const char* world, const char* pc) {
        Set("ZELLPORT_SIM", world);
        Set("ZELLPORT_SIM_PC", pc);
    }
    ~Environment() {
        ::unsetenv("ZELLPORT_SIM");
        ::unsetenv("ZELLPORT_SIM_PC");
    }

private:
    static void Set(const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
};

TEST(BackendChoice, SettingsComeFromTheEnvironment) {
    struct Case {
        const char* world;
        const char* pc;
        bool valid;
        std::string expectWorld;
        int expectPc;
    };
    // With a world given, the computer must be a whole number from 1 to 4: 0 and 5 are out of
    // range, and "2x" fails for the character after the digit. The expected values of the invalid
    // rows are not looked at.
    const Case cases[] = {
        {nullptr, nullptr, true, "", 1},
        {nullptr, "3", true, "", 1},          // the computer alone chooses nothing
        {"/tmp/w.json", nullptr, true, "/tmp/w.json", 1},
        {"/tmp/w.json", "4", true, "/tmp/w.json", 4},
        {"/tmp/w.json", "0", false, "", 0},
        {"/tmp/w.json", "5", false, "", 0},
        {"/tmp/w.json", "2x", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.world ? c.world : "-") + " " + (c.pc ? c.pc : "-"));
        Environment env(c.world, c.pc);
        std::string error;
        std::optional<BackendSettings> s = BackendChoice::SettingsFromEnvironment(error);
        ASSERT_EQ(s.has_value(), c.valid);
        if (!c.valid) {
            EXPECT_NE(error.find("ZELLPORT_SIM_PC"), std::string::npos);
            continue;
        }
        EXPECT_EQ(s->simWorld, c.expectWorld);
        EXPECT_EQ(s->simPc, c.expectPc);
    }
}

TEST(BackendChoice, InstallsTheChosenBackendsWithTheirSpoolerAndPutsThePreviousBack) {
    auto* spooler = reinterpret_cast<spool::Spooler*>(0x10);  // never called, only carried
    // Gives the test a known state to return to: three nulls and a spooler that can be recognised.
    // That spooler may only be compared by address, as a dynamic_cast would read the object behind
    // it.
    ScopedBackends outer(Backends{nullptr, nullptr, nullptr, spooler});
    {
        BackendChoice sim(BackendSettings{"/nonexistent/world.json", 2});
        EXPECT_TRUE(sim.simulated());
        Backends b = CurrentBackends();
        EXPECT_NE(dynamic_cast<sim::SimHost*>(b.usbHost), nullptr);
        EXPECT_NE(b.usbDatabase, nullptr);
        EXPECT_NE(b.hidAccess, nullptr);
        // The simulated computer prints through its own spooler.
        EXPECT_NE(dynamic_cast<sim::SimSpooler*>(b.spooler), nullptr);
        // A world that is not there is a computer without a switch, not a crash.
        EXPECT_EQ(b.usbHost->OpenHostController(0), nullptr);
        EXPECT_FALSE(sim.events().ChangePending());
    }
    EXPECT_EQ(CurrentBackends().usbHost, nullptr);
    EXPECT_EQ(CurrentBackends().spooler, spooler);
    {
        BackendChoice onLinux(BackendSettings{});
        EXPECT_FALSE(onLinux.simulated());
        Backends b = CurrentBackends();
        EXPECT_NE(dynamic_cast<usb::SysfsHost*>(b.usbHost), nullptr);
        EXPECT_NE(dynamic_cast<hid::HidrawAccess*>(b.hidAccess), nullptr);
        // The Linux choice keeps a spooler that is already installed, whereas the simulator above
        // replaced it with its own.
        EXPECT_EQ(b.spooler, spooler);
        onLinux.events().ChangePending();  // must not block
    }
    EXPECT_EQ(CurrentBackends().hidAccess, nullptr);
    EXPECT_EQ(CurrentBackends().spooler, spooler);
}

TEST(BackendChoice, LinuxPrintsThroughCupsUnlessToldThereIsNoSpooler) {
    // Starts with no spooler at all, so the one found inside each block must come from the choice,
    // and null afterwards shows it was taken out again.
    ScopedBackends outer(Backends{});
    {
        BackendChoice onLinux(BackendSettings{});
        EXPECT_NE(dynamic_cast<spool::cups::CupsSpooler*>(CurrentBackends().spooler), nullptr);
    }
    EXPECT_EQ(CurrentBackends().spooler, nullptr);
    {
        BackendSettings settings;
        settings.noSpooler = true;
        BackendChoice onLinux(settings);
        // Without printing, an object is still installed, not a null pointer.
        EXPECT_NE(dynamic_cast<spool::NoSpooler*>(CurrentBackends().spooler), nullptr);
    }
    EXPECT_EQ(CurrentBackends().spooler, nullptr);
}

TEST(BackendChoice, TheSpoolerIsCupsOrNone) {
    struct Case {
        const char* value;
        bool valid;
        bool none;
    };
    for (const Case& c : {Case{"cups", true, false}, Case{"none", true, true}, Case{"", true, false},
                          Case{"lpd", false, false}}) {
        SCOPED_TRACE(c.value);
        ::setenv("ZELLPORT_SPOOLER", c.value, 1);
        std::string error;
        // The variable is removed straight after this reading, before the ASSERT below can leave
        // the test and pass it on to later ones.
        std::optional<BackendSettings> s = BackendChoice::SettingsFromEnvironment(error);
        ::unsetenv("ZELLPORT_SPOOLER");
        ASSERT_EQ(s.has_value(), c.valid);
        if (c.valid)
            EXPECT_EQ(s->noSpooler, c.none);
        else
            EXPECT_NE(error.find("ZELLPORT_SPOOLER"), std::string::npos);
    }
}

// What a tool tells the user when it finds no switch on the simulator: the world file is
// missing or broken, or has no such computer.
TEST(BackendChoice, SaysWhyASimulatedWorldCannotBeUsed) {
    // A writable array, since mkdtemp() puts the folder's real name in place of the X's.
    char pattern[] = "/tmp/zellport-choice-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string good = folder + "/two.json", broken = folder + "/broken.json";
    std::string error;
    // Two computers make computer 2 the last one that exists, so asking for 3 in the table below
    // fails on the computer, not on the file.
    ASSERT_TRUE(sim::StateFile(good).Create(sim::NewWorld(2), false, error)) << error;
    // Cut off before the closing brace, so the file exists but cannot be parsed.
    std::ofstream(broken) << "{\"format\": 1";
    struct Case {
        BackendSettings settings;
        bool usable;
        const char* says;
    };
    const Case cases[] = {
        {{good, 2}, true, ""},
        {{}, true, ""},  // the Linux backends have no world to check
        {{folder + "/absent.json", 1}, false, "does not exist (create it with: zellport-sim new)"},
        {{broken, 1}, false, "is not a valid world"},
        {{good, 3}, false, "has no computer 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.simWorld + " " + std::to_string(c.settings.simPc));
        // Building the choice succeeds even for a missing or broken world; the trouble is told
        // only by WorldUsable().
        BackendChoice choice(c.settings);
        std::string why;
        EXPECT_EQ(choice.WorldUsable(why), c.usable);
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
    // Asking leaves nothing behind beside a world that is not there.
    EXPECT_FALSE(std::filesystem::exists(folder + "/absent.json.lock"));
    // Has to come after the check for the lock file, which would otherwise hold whatever had been
    // left there.
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zp
