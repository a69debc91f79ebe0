/*
 * Tests the slot side of the model: placing a port's device in a computer's tile, copying slots,
 * emptying them and finding where a device is shown. A device from port n sits in slot n of a
 * tile, so portIndex is both the link back to the port and the position in the tile. The first
 * letter of the picture key carries the red mark, R for marked and B for plain, and must agree
 * with redMark when a device is placed from a port. Placing and copying repaint the whole frame,
 * emptying just the slot.
 */
#include "tests/model/ModelFixture.h"

namespace {

class SlotOperationsTest : public ModelTest {
protected:
    // Builds a loose record that belongs to no tile, used as the source for CopySlot. Fields not
    // set here, such as defaultPrinter, keep their defaults.
    CSlotRecord SlotShowing(std::int32_t port, std::int32_t state, const char* key) {
        CSlotRecord slot;
        slot.portIndex = port;
        slot.state = state;
        slot.pictureKey = key;
        slot.deviceName = "Device";
        return slot;
    }
};

TEST_F(SlotOperationsTest, PlaceDeviceCopiesThePortAndFollowsItsKey) {
    struct Case {
        const char* key;
        std::int32_t state;
        std::int32_t redMark;
    };
    // The port is given state 1 each time, so the slot's state must come from the key: "RPrinter"
    // gives state 2 with a mark, while "BPrinter" and an empty key give state 1 without.
    for (const Case& c : {Case{"BPrinter", 1, 0}, Case{"RPrinter", 2, 1}, Case{"", 1, 0}}) {
        ops.ResetModel();
        repaint.rects.clear();
        ops.SetPortDevice(KindDefaultPrinter, 2, "Laser", c.key, 1, 3);
        const CPortRecord portBefore = doc.hubBox.ports[2];
        EXPECT_EQ(ops.PlaceDevice(3, doc.hubBox.ports[2]), 1);
        const CSlotRecord& slot = doc.pcs[3].slots[2];
        EXPECT_EQ(slot.state, c.state) << c.key;
        EXPECT_EQ(slot.redMark, c.redMark) << c.key;
        EXPECT_EQ(slot.portIndex, 2);
        EXPECT_EQ(slot.pictureKey, c.key);
        EXPECT_EQ(slot.deviceName, "Laser");
        EXPECT_EQ(slot.defaultPrinter, 1);
        // Placing does not mark the port itself as assigned; a caller that needs state 2 there has
        // to set it.
        EXPECT_EQ(doc.hubBox.ports[2].state, portBefore.state);
        EXPECT_EQ(repaint.rects, std::vector<Rect>{doc.pcs[3].frameRect});
    }
}

TEST_F(SlotOperationsTest, PlaceDeviceRefusesIndexesOutsideTheModel) {
    ops.SetPortDevice(KindMouse, 1, "Mouse", "BMouse", 1, 3);
    // A copy that differs from a valid port in portIndex alone, so the index is the sole reason
    // for a refusal.
    CPortRecord stray = doc.hubBox.ports[1];
    for (std::int32_t pc : {-1, 4, INT32_MAX}) EXPECT_EQ(ops.PlaceDevice(pc, doc.hubBox.ports[1]), 0);
    for (std::int32_t index : {-1, 4, 99}) {
        stray.portIndex = index;
        EXPECT_EQ(ops.PlaceDevice(0, stray), 0);
    }
    CSlotRecord slot = SlotShowing(-1, 1, "BMouse");
    // First a valid computer with a bad slot index, then a good slot index with computer 4: either
    // one is enough to refuse.
    EXPECT_EQ(ops.CopySlot(0, slot, 0), 0);
    slot.portIndex = 1;
    EXPECT_EQ(ops.CopySlot(4, slot, 0), 0);
    for (const CPCRecord& pc : doc.pcs) {
        for (const CSlotRecord& s : pc.slots) EXPECT_EQ(s.state, 0);
    }
    EXPECT_TRUE(repaint.rects.empty());
}

TEST_F(SlotOperationsTest, CopySlotSetsTheMarkFromStateAndKeepMark) {
    struct Case {
        std::int32_t state;
        std::int32_t keepMark;
        const char* key;
        const char* keyAfter;
        std::int32_t redMark;
    };
    // The mark survives only with state 2 and keepMark 1. Otherwise the first letter becomes B,
    // which turns "RPrinter" into "BPrinter" and an empty key into "B". When the mark is kept the
    // key is left alone, so "BScanner" stays as it is although redMark is 1.
    const Case cases[] = {
        {1, 0, "BPrinter", "BPrinter", 0},
        {1, 1, "RPrinter", "BPrinter", 0},  // state 1 never keeps a mark
        {2, 0, "RPrinter", "BPrinter", 0},
        {2, 1, "RPrinter", "RPrinter", 1},
        {2, 1, "BScanner", "BScanner", 1},
        {1, 0, "", "B", 0},
    };
    for (const Case& c : cases) {
        doc.pcs[1].slots[3].defaultPrinter = 1;
        repaint.rects.clear();
        EXPECT_EQ(ops.CopySlot(1, SlotShowing(3, c.state, c.key), c.keepMark), 1);
        const CSlotRecord& slot = doc.pcs[1].slots[3];
        EXPECT_EQ(slot.pictureKey, c.keyAfter) << c.state << "/" << c.keepMark << " " << c.key;
        EXPECT_EQ(slot.redMark, c.redMark) << c.state << "/" << c.keepMark << " " << c.key;
        // The copy ends in state 1 even when the source had state 2.
        EXPECT_EQ(slot.state, 1);
        EXPECT_EQ(slot.portIndex, 3);
        EXPECT_EQ(slot.deviceName, "Device");
        EXPECT_EQ(slot.defaultPrinter, 1);  // left as it was
        EXPECT_EQ(repaint.rects, std::vector<Rect>{doc.pcs[1].frameRect});
    }
}

TEST_F(SlotOperationsTest, CopySlotOntoItselfKeepsTheMark) {
    doc.pcs[2].slots[0] = SlotShowing(0, 2, "RScanner");
    // Source and destination are the same record. The choice to keep the mark depends on the
    // source's state 2, so it must be made before the copy writes state 1 over it.
    ops.CopySlot(2, doc.pcs[2].slots[0], 1);
    EXPECT_EQ(doc.pcs[2].slots[0].pictureKey, "RScanner");
    EXPECT_EQ(doc.pcs[2].slots[0].redMark, 1);
}

TEST_F(SlotOperationsTest, RemoveFromSlotsEmptiesOnlyTheFirstSlot) {
    ops.SetPortDevice(KindCamera, 1, "Cam", "BCamera", 2, 3);
    ops.PlaceDevice(1, doc.hubBox.ports[1]);
    ops.PlaceDevice(3, doc.hubBox.ports[1]);
    EXPECT_EQ(ops.IsShownInSlot(doc.hubBox.ports[1]), 1);
    repaint.rects.clear();

    // Computers are searched from 0 upwards and the search stops at the first match, so computer 1
    // loses the device and computer 3 keeps it. A second call is needed to empty the other slot.
    ops.RemoveFromSlots(doc.hubBox.ports[1]);
    EXPECT_EQ(doc.pcs[1].slots[1].portIndex, -1);
    EXPECT_TRUE(doc.pcs[1].slots[1].deviceName.empty());
    EXPECT_EQ(doc.pcs[3].slots[1].portIndex, 1);
    EXPECT_EQ(repaint.rects, std::vector<Rect>{doc.pcs[1].slots[1].slotRect});
    EXPECT_EQ(ops.IsShownInSlot(doc.hubBox.ports[1]), 1);

    ops.RemoveFromSlots(doc.hubBox.ports[1]);
    EXPECT_EQ(ops.IsShownInSlot(doc.hubBox.ports[1]), 0);
}

TEST_F(SlotOperationsTest, ClearSlotsOfPortEmptiesEverySlotOfThatPort) {
    ops.SetPortDevice(KindCamera, 1, "Cam", "BCamera", 2, 3);
    ops.SetPortDevice(KindMouse, 2, "Mouse", "BMouse", 2, 3);
    ops.PlaceDevice(0, doc.hubBox.ports[1]);
    ops.PlaceDevice(2, doc.hubBox.ports[1]);
    ops.PlaceDevice(2, doc.hubBox.ports[2]);
    repaint.rects.clear();

    // Unlike RemoveFromSlots this takes a port index and goes through all computers. Port 2's slot
    // in the same tile has to stay.
    ops.ClearSlotsOfPort(1);
    EXPECT_EQ(doc.pcs[0].slots[1].portIndex, -1);
    EXPECT_EQ(doc.pcs[2].slots[1].portIndex, -1);
    EXPECT_EQ(doc.pcs[2].slots[2].portIndex, 2);
    const std::vector<Rect> expected = {doc.pcs[0].slots[1].slotRect, doc.pcs[2].slots[1].slotRect};
    EXPECT_EQ(repaint.rects, expected);
}

TEST_F(SlotOperationsTest, FindDeviceReportsWhereThePortIsShown) {
    // index goes in as the port and comes back as the place found. slot is written only when a
    // computer shows the device, hence the 77 that must survive.
    std::int32_t index = 2;
    std::int32_t slot = 77;
    EXPECT_EQ(ops.FindDevice(index, slot), 0);
    EXPECT_EQ(index, -1);  // nowhere
    EXPECT_EQ(slot, 77);

    ops.SetPortDevice(KindStorage, 2, "Stick", "BStorage", 1, 3);
    index = 2;
    // The result is 0 here as well as for a device found nowhere; index tells them apart, 2 for
    // the hub box position against -1.
    EXPECT_EQ(ops.FindDevice(index, slot), 0);
    EXPECT_EQ(index, 2);  // unassigned in the hub box

    // With state 2 the hub box no longer answers for the port, so the search goes on to computer
    // 3.
    doc.hubBox.ports[2].state = 2;
    ops.PlaceDevice(3, doc.hubBox.ports[2]);
    index = 2;
    EXPECT_EQ(ops.FindDevice(index, slot), 1);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(slot, 2);
}

TEST_F(SlotOperationsTest, FindDeviceExaminesComputersInTurn) {
    // Unassigned at hub position 2 and shown by computer 0: computer 0 comes first.
    ops.SetPortDevice(KindStorage, 2, "Stick", "BStorage", 1, 3);
    ops.PlaceDevice(0, doc.hubBox.ports[2]);
    std::int32_t index = 2;
    std::int32_t slot = -1;
    // Both places match, since placing left the port in state 1. Position 0 is examined before
    // position 2, so the answer is computer 0, slot 2.
    EXPECT_EQ(ops.FindDevice(index, slot), 1);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(slot, 2);

    // Shown by computer 3 only: the hub box at position 2 is reached first.
    ops.ClearSlotsOfPort(2);
    ops.PlaceDevice(3, doc.hubBox.ports[2]);
    index = 2;
    // Position 2 comes before position 3, so the hub box answers and computer 3 is not reached.
    EXPECT_EQ(ops.FindDevice(index, slot), 0);
    EXPECT_EQ(index, 2);
}

// Every computer and every slot, each reached only through its own position.
TEST_F(SlotOperationsTest, FindDeviceReachesEverySlotOfEveryComputer) {
    for (std::int32_t pc = 0; pc < 4; ++pc) {
        for (std::int32_t port = 0; port < 4; ++port) {
            // Empties the model for each of the sixteen pairs, or a device left from an earlier
            // pair could answer first.
            ops.ResetModel();
            ops.SetPortDevice(KindStorage, port, "Stick", "BStorage", 1, 3);
            doc.hubBox.ports[port].state = 2;  // placed: the hub box does not answer
            ops.PlaceDevice(pc, doc.hubBox.ports[port]);
            std::int32_t index = port;
            std::int32_t slot = -1;
            EXPECT_EQ(ops.FindDevice(index, slot), 1) << "pc " << pc << " port " << port;
            EXPECT_EQ(index, pc) << "pc " << pc << " port " << port;
            EXPECT_EQ(slot, port) << "pc " << pc << " port " << port;
        }
    }
}

}  // namespace
