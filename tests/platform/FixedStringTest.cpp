/*
 * Checks fixed-capacity text at its edges: overlong input, an embedded zero, null, its own tail,
 * and writes that would change its length.
 */
#include <gtest/gtest.h>

#include "platform/FixedString.h"

namespace zp {
namespace {

TEST(FixedString, TruncatesToCapacityAndStaysTerminated) {
    FixedString<5> s = "Printer";
    EXPECT_EQ(s, "Prin");
    EXPECT_EQ(s.size(), 4u);
    s = std::string_view("ab\0cd", 5);
    EXPECT_STREQ(s.c_str(), "ab");
    s = static_cast<const char*>(nullptr);
    EXPECT_TRUE(s.empty());
}

TEST(FixedString, SelfAssignmentFromOwnTail) {
    FixedString<16> s = "BScanner";
    s = s.view().substr(1);
    EXPECT_EQ(s, "Scanner");
}

TEST(FixedString, SetAtNeverMovesTheTerminator) {
    FixedString<8> s = "BMouse";
    s.setAt(0, 'R');
    // Index 6 is the terminator of this six-letter text, so the write must be ignored.
    s.setAt(6, 'x');
    s.setAt(1, '\0');
    EXPECT_EQ(s, "RMouse");
}

}  // namespace
}  // namespace zp
