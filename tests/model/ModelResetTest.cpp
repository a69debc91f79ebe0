/*
 * Checks two operations on the shared document: emptying the model, and moving the hub mark from
 * one computer tile to another. The tests write straight into doc and app, call ops, then read the
 * same records back. Resetting wipes device data but leaves the hub mark, the layout and the owner
 * shadows. Marking uses app.savedNames to give a tile back its name when the mark leaves it.
 */
#include "tests/model/ModelFixture.h"

namespace {

class ModelResetTest : public ModelTest {};

TEST_F(ModelResetTest, ResetModelEmptiesPortsSlotsAndConnections) {
    // Port i is placed with computer i, so port 0 fills slot 0 of tile 0, port 1 fills slot 1 of
    // tile 1, and so on.
    for (int i = 0; i < 4; ++i) {
        ops.SetPortDevice(KindDefaultPrinter, i, "Printer", "RPrinter", 2, 3);
        ops.PlaceDevice(i, doc.hubBox.ports[i]);
        doc.pcs[i].connected = 1;
        app.portKind[i] = 9;
        app.portOwner[i] = 2;
    }
    // Set before the reset because the hub mark has to survive it, unlike connected.
    doc.pcs[1].isHub = 1;
    ops.ResetModel();
    for (int i = 0; i < 4; ++i) {
        const CPortRecord& port = doc.hubBox.ports[i];
        EXPECT_EQ(port.portIndex, -1);
        EXPECT_EQ(port.state, 0);
        EXPECT_EQ(port.kind, 0);
        EXPECT_EQ(port.defaultPrinter, 0);
        EXPECT_TRUE(port.deviceName.empty() && port.pictureKey.empty());
        for (const CSlotRecord& slot : doc.pcs[i].slots) {
            EXPECT_EQ(slot.portIndex, -1);
            // The OR is zero only when the three fields are all zero, so one check covers them.
            EXPECT_EQ(slot.state | slot.redMark | slot.defaultPrinter, 0);
            EXPECT_TRUE(slot.deviceName.empty() && slot.pictureKey.empty());
        }
        EXPECT_EQ(doc.pcs[i].connected, 0);
        EXPECT_EQ(app.portKind[i], 0);
        EXPECT_EQ(app.portOwner[i], 2);  // the other shadows are the monitor's
    }
    EXPECT_EQ(doc.pcs[1].isHub, 1);
    EXPECT_NE(doc.pcs[0].frameRect, Rect{});  // layout survives
}

TEST_F(ModelResetTest, MarkHubUpstreamMovesTheMark) {
    const char* saved[] = {"Office", "Lab", "PC 3", "Den"};
    for (int i = 0; i < 4; ++i) {
        app.savedNames[i] = saved[i];
        doc.pcs[i].name = saved[i];
    }
    ops.MarkHubUpstream(1);
    EXPECT_EQ(doc.pcs[1].name, "HUB");
    EXPECT_EQ(doc.pcs[1].isHub, 1);
    EXPECT_EQ(app.localPort, 1);

    // Tile 1 gets "Lab" back from savedNames[1], so the saved names must be filled before the mark
    // moves.
    ops.MarkHubUpstream(2);
    EXPECT_EQ(doc.pcs[1].name, "Lab");
    EXPECT_EQ(doc.pcs[1].isHub, 0);
    EXPECT_EQ(doc.pcs[2].name, "HUB");
    EXPECT_EQ(doc.pcs[2].isHub, 1);
    EXPECT_EQ(app.localPort, 2);
    EXPECT_EQ(doc.pcs[0].name, "Office");
    EXPECT_EQ(doc.pcs[3].name, "Den");

    // Marking the tile that already has the mark must not leave it with its saved name.
    ops.MarkHubUpstream(2);
    EXPECT_EQ(doc.pcs[2].name, "HUB");
    EXPECT_EQ(app.localPort, 2);
}

TEST_F(ModelResetTest, MarkHubUpstreamLeavesOnlyOneHubTile) {
    // A marked tile that lost its label must still lose the mark.
    app.savedNames[0] = "Office";
    doc.pcs[0].isHub = 1;
    doc.pcs[0].name = "Office";
    ops.MarkHubUpstream(3);
    EXPECT_EQ(doc.pcs[0].isHub, 0);
    EXPECT_EQ(doc.pcs[3].isHub, 1);
}

TEST_F(ModelResetTest, MarkHubUpstreamOutsideTheTilesChangesNothing) {
    // Starts from a valid mark on tile 0, so that a rejected index which still cleared the old
    // mark would show up below.
    ops.MarkHubUpstream(0);
    for (std::int32_t pc : {-1, 4, INT32_MIN}) {
        ops.MarkHubUpstream(pc);
        EXPECT_EQ(app.localPort, 0);
        EXPECT_EQ(doc.pcs[0].isHub, 1);
        EXPECT_EQ(doc.pcs[0].name, "HUB");
    }
}

}  // namespace
