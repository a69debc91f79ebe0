/*
 * Pins down the arithmetic on the switch's values: usage numbers per port, the fields packed into
 * control and device values, and the mask of connected computers. These are plain functions
 * without shared state.
 */
#include <gtest/gtest.h>

#include "model/SwitchValues.h"

namespace {

using namespace SwitchValues;

TEST(SwitchValuesTest, UsagesOfEachPort) {
    // Ports are 16 usages apart: control is 18 + 16 * port, so port 3 gives 18 + 48 = 66.
    EXPECT_EQ(ControlUsage(0), 18);
    EXPECT_EQ(DeviceUsage(0), 26);
    EXPECT_EQ(AssignUsage(0), 27);
    EXPECT_EQ(ControlUsage(3), 66);
    EXPECT_EQ(DeviceUsage(3), 74);
    EXPECT_EQ(AssignUsage(3), 75);
}

TEST(SwitchValuesTest, SwitchedToThisComputerComparesReaderAndSelection) {
    struct Case {
        std::int32_t control;
        bool switchedHere;
    };
    // The top two bits hold the reader from 0, the low bits the selected computer from 1, so a
    // match means reader + 1 equals the selection. 0xC0 is reader 3 and needs 4; in the fourth
    // case the low three bits give 3.
    const Case cases[] = {
        {0x01, true},          // reader on upstream 0, switched to computer 1
        {0x40 | 0x02, true},   // reader 1, computer 2
        {0xC0 | 0x04, true},   // reader 3, computer 4
        {0xC0 | 0x08 | 0x03, false},
        {0x00, false},         // switched to nobody
        {0x40 | 0x01, false},
    };
    for (const Case& c : cases) EXPECT_EQ(SwitchedToThisComputer(c.control), c.switchedHere) << c.control;
}

TEST(SwitchValuesTest, DeviceValueFields) {
    const std::int32_t value = 0x60 | 0x10 | 9;  // owner 3, R mark, printer
    EXPECT_EQ(KindBits(value), 9);
    EXPECT_TRUE(HasRedMark(value));
    EXPECT_EQ(OwnerBits(value), 0x60);
    EXPECT_EQ(OwnerComputer(value), 3);
    EXPECT_EQ(WithKind(value, 7), 0x60 | 0x10 | 7);
    // Only the low four bits are replaced: 0x2B loses its kind 0xB and keeps owner 0x20.
    EXPECT_EQ(WithKind(0x2B, 0), 0x20);
    // OwnerBitsForPC takes an index from 0, OwnerComputer returns a number from 1, hence the + 1.
    for (std::int32_t pc = 0; pc < 4; ++pc) EXPECT_EQ(OwnerComputer(OwnerBitsForPC(pc)), pc + 1);
}

TEST(SwitchValuesTest, ConnectedMaskBits) {
    // 0x5 is binary 0101, so computers 0 and 2 are connected.
    EXPECT_TRUE(ComputerConnected(0x5, 0));
    EXPECT_FALSE(ComputerConnected(0x5, 1));
    EXPECT_TRUE(ComputerConnected(0x5, 2));
    EXPECT_FALSE(ComputerConnected(0xF, 4));
    // A negative index must be turned away before any shift, as shifting by a negative count is
    // undefined.
    EXPECT_FALSE(ComputerConnected(0xF, -1));
}

}  // namespace
