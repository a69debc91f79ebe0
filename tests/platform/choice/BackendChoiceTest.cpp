/*
 * Checks how the environment selects between the simulated switch and the Linux backends, and what
 * a BackendChoice installs while it lives. Settings are parsed first, with a message on bad input;
 * an object built from them then replaces the process-wide backends, and its destructor puts the
 * previous ones back.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include "platform/choice/BackendChoice.h"
#include "platform/hid/linux/HidrawAccess.h"
#include "platform/usb/linux/SysfsHost.h"
#include "sim/SimHost.h"

namespace zp {
namespace {

// Sets both variables for one case, with null meaning unset. The destructor unsets them and does
// not restore earlier values.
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
    // The computer defaults to 1 and must be a whole number from 1 to 4, so 0, 5 and trailing
    // characters such as "2x" are refused.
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
        // A refused setting has no value to read, so only the message is checked: it must name the
        // variable at fault.
        if (!c.valid) {
            EXPECT_NE(error.find("ZELLPORT_SIM_PC"), std::string::npos);
            continue;
        }
        EXPECT_EQ(s->simWorld, c.expectWorld);
        EXPECT_EQ(s->simPc, c.expectPc);
    }
}

TEST(BackendChoice, InstallsTheChosenBackendsKeepsTheSpoolerAndPutsThePreviousBack) {
    auto* spooler = reinterpret_cast<spool::Spooler*>(0x10);  // never called, only carried
    // The three null backends are the baseline: finding them null again after each inner block
    // proves that the previous set was restored.
    ScopedBackends outer(Backends{nullptr, nullptr, nullptr, spooler});
    {
        BackendChoice sim(BackendSettings{"/nonexistent/world.json", 2});
        EXPECT_TRUE(sim.simulated());
        Backends b = CurrentBackends();
        EXPECT_NE(dynamic_cast<sim::SimHost*>(b.usbHost), nullptr);
        EXPECT_NE(b.usbDatabase, nullptr);
        EXPECT_NE(b.hidAccess, nullptr);
        EXPECT_EQ(b.spooler, spooler);
        // A world that is not there is a computer without a switch, not a crash.
        EXPECT_EQ(b.usbHost->OpenHostController(0), nullptr);
        EXPECT_FALSE(sim.events().ChangePending());
    }
    EXPECT_EQ(CurrentBackends().usbHost, nullptr);
    {
        // Default settings name no world, which selects the Linux backends.
        BackendChoice onLinux(BackendSettings{});
        EXPECT_FALSE(onLinux.simulated());
        Backends b = CurrentBackends();
        EXPECT_NE(dynamic_cast<usb::SysfsHost*>(b.usbHost), nullptr);
        EXPECT_NE(dynamic_cast<hid::HidrawAccess*>(b.hidAccess), nullptr);
        EXPECT_EQ(b.spooler, spooler);
        onLinux.events().ChangePending();  // must not block
    }
    EXPECT_EQ(CurrentBackends().hidAccess, nullptr);
    EXPECT_EQ(CurrentBackends().spooler, spooler);
}

}  // namespace
}  // namespace zp
