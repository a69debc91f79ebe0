// zellportctl run in-process on a temporary simulated world, so that the open-handle
// count can be checked after every command.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CtlCommand.h"
#include "platform/Handle.h"
#include "sim/SimComputer.h"
#include "sim/tool/SimCommand.h"

namespace zp::cli {

// Gives each test a temporary folder with a fresh simulated world, and runs both the simulator's
// tool and zellportctl on it within the test process. The world file is the only state the two
// share: Sim changes it, and Ctl builds a new simulated computer on it for each command.
class SimCtlFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X's in place.
        char pattern[] = "/tmp/zellportctl-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
        world_ = folder_ + "/world.json";
        Sim({"new"});
    }
    void TearDown() override {
        std::filesystem::remove_all(folder_);
        EXPECT_EQ(OpenHandleCount(), 0u);
    }

    void Sim(const std::vector<std::string>& words) {
        std::ostringstream out, err;
        // A failed ASSERT leaves only this function, so the calling test records the failure and
        // goes on.
        ASSERT_EQ(sim::tool::RunSimCommandLine(words, world_.c_str(), out, err), 0) << err.str();
    }

    struct Result {
        int code;
        std::string out, err;
    };
    Result Ctl(int pc, const std::vector<std::string>& words, const WatchControl& control = {}) {
        sim::SimComputer computer(world_, pc);
        ScopedBackends installed(computer.backends());
        std::ostringstream out, err;
        int code = RunCtlCommandLine(words, out, err, {}, control);
        return {code, out.str(), err.str()};
    }

    std::string folder_, world_;
};

}  // namespace zp::cli
