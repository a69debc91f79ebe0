/*
 * Checks the handle table's ownership rules: a registered object lives until its handle is closed,
 * and closing works once.
 */
#include <gtest/gtest.h>

#include "platform/Handle.h"

namespace zp {
namespace {

// Counts destructions in an int owned by the test, which can still be read after the table has
// destroyed the object.
struct Probe : HandleObject {
    explicit Probe(int* destroyed) : destroyed(destroyed) {}
    ~Probe() override { ++*destroyed; }
    int* destroyed;
};

TEST(HandleTable, CloseDestroysOnceAndCountReturns) {
    // Counts are compared with this start value, so handles already open in the process do not
    // matter.
    const std::size_t start = OpenHandleCount();
    int destroyed = 0;
    Handle a = RegisterHandle(std::make_unique<Probe>(&destroyed));
    Handle b = RegisterHandle(std::make_unique<Probe>(&destroyed));
    ASSERT_TRUE(IsUsableHandle(a));
    EXPECT_NE(a, b);
    EXPECT_EQ(OpenHandleCount(), start + 2);
    EXPECT_NE(LookupHandleAs<Probe>(a), nullptr);

    EXPECT_TRUE(CloseHandle(a));
    EXPECT_FALSE(CloseHandle(a)) << "a second close must fail, not destroy again";
    EXPECT_EQ(LookupHandle(a), nullptr);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(CloseHandle(b));
    EXPECT_EQ(OpenHandleCount(), start);
}

TEST(HandleTable, NullAndInvalidAreNeverOpen) {
    EXPECT_FALSE(CloseHandle(nullptr));
    EXPECT_FALSE(CloseHandle(InvalidHandleValue()));
    EXPECT_EQ(LookupHandle(InvalidHandleValue()), nullptr);
    EXPECT_EQ(RegisterHandle(nullptr), nullptr);
}

}  // namespace
}  // namespace zp
