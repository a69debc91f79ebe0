#include <gtest/gtest.h>

#include <poll.h>

#include "TempWorld.h"
#include "sim/SimEventSource.h"
#include "sim/WorldEdits.h"

namespace zp::sim {
namespace {

bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 1000) == 1;
}

TEST(SimEventSource, ReportsChangesOfThisComputersTreeOnly) {
    TempWorld t;
    SimEventSource one(t.file(), 1);
    ASSERT_GE(one.NotifyDescriptor(), 0);
    EXPECT_FALSE(one.ChangePending());

    // Plugged into a port switched to computer 1: its tree changes.
    ASSERT_TRUE(t.Edit([](World& w, std::string& e) { return PlugDevice(w, "1", "mouse", e); }));
    EXPECT_TRUE(Readable(one.NotifyDescriptor()));
    EXPECT_TRUE(one.ChangePending());
    EXPECT_FALSE(one.ChangePending());

    // A device value written, or a computer's cable pulled elsewhere: no event here.
    ASSERT_TRUE(t.Edit([](World& w, std::string&) { return (w.switches[0].ports[0].deviceValue = 2), true; }));
    ASSERT_TRUE(t.Edit([](World& w, std::string& e) { return SetCable(w, 3, false, e); }));
    EXPECT_FALSE(one.ChangePending());

    // Switched away: the device leaves this tree.
    ASSERT_TRUE(t.Edit([](World& w, std::string& e) { return SwitchPortTo(w, "1", 2, e); }));
    EXPECT_TRUE(one.ChangePending());
}

}  // namespace
}  // namespace zp::sim
