/*
 * Checks how the launch of an inner switch's window is put together and which inputs give none.
 * The level goes up by one, the PC port is passed on, and the path gains the new level and the
 * port index plus two.
 */
#include <gtest/gtest.h>

#include <string>

#include "view/CascadeLaunch.h"

namespace {

using zp::view::BuildCascadeLaunch;

TEST(CascadeLaunch, LevelPortAndPathOneLevelDeeper) {
    struct Case {
        int level, pcPort;
        std::string path;
        int port;
        std::string l, q, p;
    };
    // In the second row level 1 becomes 2 and port 0 becomes 2, so "1,3" grows to "1,3,2,2".
    const Case cases[] = {
        {0, 3, "", 1, "1", "3", "1,3"},          // the top: two numbers only
        {1, 3, "1,3", 0, "2", "3", "1,3,2,2"},
        {8, 99, "1,2", 3, "9", "99", "1,2,9,5"}, // the deepest level and the largest port that fit
        {0, 0, "", 0, "1", "0", "1,2"},
    };
    for (const Case& c : cases) {
        const auto launch = BuildCascadeLaunch(c.level, c.pcPort, c.path, c.port);
        ASSERT_TRUE(launch.has_value()) << c.path;
        EXPECT_EQ(launch->arguments, (std::vector<std::string>{c.l, c.q, c.p}));
        EXPECT_EQ(launch->windowClass, "Zellport" + c.p);
    }
}

TEST(CascadeLaunch, WhatDoesNotFitItsRoomIsNotStarted) {
    EXPECT_FALSE(BuildCascadeLaunch(9, 1, "1,2", 0)) << "level 10";
    EXPECT_FALSE(BuildCascadeLaunch(-1, 1, "", 0));
    EXPECT_FALSE(BuildCascadeLaunch(0, 100, "", 0));
    EXPECT_FALSE(BuildCascadeLaunch(0, -1, "", 0));
    EXPECT_FALSE(BuildCascadeLaunch(0, 1, "", 4));
    EXPECT_FALSE(BuildCascadeLaunch(0, 1, "", -1));
    // "Zellport.exe 2 99 " + path + ",2,3" must stay within 254 characters.
    const std::string longest(254 - 18 - 4, '1');
    EXPECT_TRUE(BuildCascadeLaunch(1, 99, longest, 1));
    EXPECT_FALSE(BuildCascadeLaunch(1, 99, longest + "1", 1));
}

}  // namespace
