/*
 * Exercises how a device gets into a hub box port and from there into a computer's slot.
 * SetPortDevice fills the port record, and AssignPortToPC takes the device out of its old slot and
 * places it with the computer named by the owner bits. The port must therefore be filled before it
 * is assigned. Repaint requests are collected in repaint.rects, which shows which areas an
 * operation touched and in what order.
 */
#include "tests/model/ModelFixture.h"

namespace {

class PortOperationsTest : public ModelTest {};

TEST_F(PortOperationsTest, SetPortDeviceKeepsAnAssignedPortAssigned) {
    struct Case {
        std::int32_t stateBefore;
        std::int32_t stateGiven;
        std::int32_t stateAfter;
    };
    // State 2 sticks: given 1 or 0 it stays 2. From 0 or 1 the port takes the state it is given,
    // so {1, 0, 0} does drop back.
    const Case cases[] = {{0, 1, 1}, {0, 2, 2}, {1, 2, 2}, {1, 0, 0}, {2, 1, 2}, {2, 0, 2}};
    for (const Case& c : cases) {
        CPortRecord& port = doc.hubBox.ports[1];
        ModelOperations::ClearPort(port);
        // Written directly, because going through SetPortDevice would apply the very rule under
        // test.
        port.state = c.stateBefore;
        ops.SetPortDevice(KindScanner, 1, " USB Scanner ", "BScanner", c.stateGiven, 3);
        EXPECT_EQ(port.state, c.stateAfter) << c.stateBefore << " <- " << c.stateGiven;
        EXPECT_EQ(port.portIndex, 1);
        EXPECT_EQ(port.kind, KindScanner);
        EXPECT_EQ(port.statusCode, 3);
        // The surrounding spaces stay: device names are stored untrimmed.
        EXPECT_EQ(port.deviceName, " USB Scanner ");
        EXPECT_EQ(port.pictureKey, "BScanner");
    }
    // Filling a port asks for no repaint; in these tests the requests come from placing and
    // removing.
    EXPECT_TRUE(repaint.rects.empty());
}

TEST_F(PortOperationsTest, SetPortDeviceWithoutKindStillStoresTextsAndStatus) {
    ops.SetPortDevice(KindMouse, 2, "Mouse", "BMouse", 1, 3);
    // KindNone sets portIndex back to -1 but still stores the texts and status it is given. A
    // caller that wants them gone has to pass empty ones, as the last call does.
    ops.SetPortDevice(KindNone, 2, "left over", "BGeneric", 0, 4);
    const CPortRecord& port = doc.hubBox.ports[2];
    EXPECT_EQ(port.portIndex, -1);
    EXPECT_EQ(port.kind, KindNone);
    EXPECT_EQ(port.state, 0);
    EXPECT_EQ(port.statusCode, 4);
    EXPECT_EQ(port.deviceName, "left over");
    EXPECT_EQ(port.pictureKey, "BGeneric");

    ops.SetPortDevice(KindNone, 2, {}, {}, 0, 0);
    EXPECT_TRUE(port.deviceName.empty());
    EXPECT_TRUE(port.pictureKey.empty());
}

TEST_F(PortOperationsTest, DefaultPrinterMarkStaysUntilClearPort) {
    CPortRecord& port = doc.hubBox.ports[0];
    ops.SetPortDevice(KindDefaultPrinter, 0, "USB Printer", "BPrinter", 1, 3);
    EXPECT_EQ(port.defaultPrinter, 1);
    // Neither a plain printer nor KindNone takes the mark away, so a port that changes device
    // keeps it until ClearPort runs.
    ops.SetPortDevice(KindPrinter, 0, "USB Printer", "BPrinter", 1, 3);
    ops.SetPortDevice(KindNone, 0, "", "", 0, 0);
    EXPECT_EQ(port.defaultPrinter, 1);
    ModelOperations::ClearPort(port);
    EXPECT_EQ(port.defaultPrinter, 0);
    ops.SetPortDevice(KindPrinter, 0, "USB Printer", "BPrinter", 1, 3);
    EXPECT_EQ(port.defaultPrinter, 0);
}

TEST_F(PortOperationsTest, SetPortDeviceTruncatesOverlongTexts) {
    const std::string name(400, 'n');
    const std::string key(40, 'k');
    ops.SetPortDevice(KindGeneric, 3, name, key, 1, 3);
    // 400 characters are cut to 254 and 40 to 20; the overlong rest is dropped without an error.
    EXPECT_EQ(doc.hubBox.ports[3].deviceName.view(), name.substr(0, 254));
    EXPECT_EQ(doc.hubBox.ports[3].pictureKey.view(), key.substr(0, 20));
}

TEST_F(PortOperationsTest, OutOfRangePortsChangeNothing) {
    const CUSBDoc before = doc;
    // -1 and 4 lie just outside the valid range 0 to 3; the extremes catch index arithmetic that
    // overflows.
    for (std::int32_t port : {-1, 4, 5, INT32_MIN, INT32_MAX}) {
        ops.SetPortDevice(KindPrinter, port, "USB Printer", "BPrinter", 2, 3);
        ops.AssignPortToPC(port, 0x20);
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(doc.hubBox.ports[i].kind, before.hubBox.ports[i].kind);
        EXPECT_EQ(doc.hubBox.ports[i].portIndex, -1);
        for (int j = 0; j < 4; ++j) EXPECT_EQ(doc.pcs[i].slots[j].portIndex, -1);
    }
    EXPECT_TRUE(repaint.rects.empty());
}

TEST_F(PortOperationsTest, AssignPortToPCPlacesWithTheOwnerComputer) {
    // The owner field counts computers from 1 in steps of 0x20, so 0x60 is the third computer,
    // tile index 2.
    const std::pair<std::int32_t, std::int32_t> owners[] = {{0x20, 0}, {0x40, 1}, {0x60, 2}, {0x80, 3}};
    for (const auto& [ownerBits, pc] : owners) {
        ops.ResetModel();
        ops.SetPortDevice(KindScanner, 1, "Scanner", "RScanner", 2, 3);
        ops.AssignPortToPC(1, ownerBits);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(doc.pcs[i].slots[1].portIndex, i == pc ? 1 : -1) << ownerBits << " pc " << i;
        }
        // The mark and state 2 go with the R at the start of the key "RScanner".
        EXPECT_EQ(doc.pcs[pc].slots[1].redMark, 1);
        EXPECT_EQ(doc.pcs[pc].slots[1].state, 2);
    }
}

TEST_F(PortOperationsTest, AssignPortToPCMovesTheDeviceFromItsOldComputer) {
    ops.SetPortDevice(KindStorage, 2, "Stick", "BStorage", 2, 3);
    ops.AssignPortToPC(2, 0x20);
    // Drops the requests of the first assignment, so that only the move is compared.
    repaint.rects.clear();
    ops.AssignPortToPC(2, 0x80);
    EXPECT_EQ(doc.pcs[0].slots[2].portIndex, -1);
    EXPECT_EQ(doc.pcs[0].slots[2].state, 0);
    EXPECT_EQ(doc.pcs[3].slots[2].portIndex, 2);
    EXPECT_EQ(doc.pcs[3].slots[2].deviceName, "Stick");
    // Removal comes first and repaints just the old slot; placing then repaints the whole frame of
    // the new computer.
    const std::vector<Rect> expected = {doc.pcs[0].slots[2].slotRect, doc.pcs[3].frameRect};
    EXPECT_EQ(repaint.rects, expected);
}

TEST_F(PortOperationsTest, AssignPortToPCWithoutAComputerOnlyRemoves) {
    // 0xA0, 0xC0 and 0xE0 would be computers 5 to 7, which do not exist. 0x10 and 0x21 carry bits
    // outside the owner field: 0x21 contains 0x20 and still must not count as computer 1.
    for (std::int32_t ownerBits : {0x00, 0xA0, 0xC0, 0xE0, 0x10, 0x21}) {
        ops.ResetModel();
        ops.SetPortDevice(KindMouse, 0, "Mouse", "BMouse", 2, 3);
        // Places the device first, so that the next call has something to remove.
        ops.AssignPortToPC(0, 0x40);
        ops.AssignPortToPC(0, ownerBits);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(doc.pcs[i].slots[0].portIndex, -1) << ownerBits;
    }
}

TEST_F(PortOperationsTest, AssignPortToPCPlacesNothingForAnEmptyPort) {
    // Port 3 was never filled, so its portIndex is -1 and there is no slot to place it in.
    ops.AssignPortToPC(3, 0x20);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) EXPECT_EQ(doc.pcs[i].slots[j].state, 0);
    }
}

TEST_F(PortOperationsTest, AssignPortToPCOfAnEmptyPortNeverWritesOutsideTheSlots) {
    // All sixteen slots occupied, then port 1 cleared: its index -1 matches no slot, and
    // placing it must not reach slot -1 of computer 0.
    for (int p = 0; p < 4; ++p) {
        ops.SetPortDevice(KindHub, p, "Hub", "BHub", 2, 2);
        for (int pc = 0; pc < 4; ++pc) ops.PlaceDevice(pc, doc.hubBox.ports[p]);
    }
    ModelOperations::ClearPort(doc.hubBox.ports[1]);
    const CUSBDoc before = doc;
    repaint.rects.clear();
    ops.AssignPortToPC(1, 0x20);
    for (int pc = 0; pc < 4; ++pc) {
        EXPECT_EQ(doc.pcs[pc].frameRect, before.pcs[pc].frameRect);
        EXPECT_EQ(doc.pcs[pc].pictureRect, before.pcs[pc].pictureRect);
        for (int j = 0; j < 4; ++j) {
            // Slot 1 goes on showing the old hub on all four computers, because slots are matched
            // by portIndex and ClearPort has already reset it. Slots have to be emptied before
            // their port is cleared.
            EXPECT_EQ(doc.pcs[pc].slots[j].portIndex, j) << pc << "/" << j;
            EXPECT_EQ(doc.pcs[pc].slots[j].pictureKey, "BHub");
        }
    }
    EXPECT_TRUE(repaint.rects.empty());
}

}  // namespace
