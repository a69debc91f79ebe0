// Long runs of mixed operations, with indexes in and out of range, checking the
// invariants the operations promise after every step.
#include "tests/model/ModelFixture.h"

#include <random>
#include <string>

namespace {

// Adds read-only checks over the fixture's document, so calling them between operations does not
// disturb the run.
class ModelInvariantsTest : public ModelTest {
protected:
    // Empty string when all hold, else what failed.
    std::string BrokenInvariant() const {
        int hubTiles = 0;
        for (int pc = 0; pc < 4; ++pc) {
            hubTiles += doc.pcs[pc].isHub != 0;
            for (int j = 0; j < 4; ++j) {
                const CSlotRecord& slot = doc.pcs[pc].slots[j];
                // A slot's position is tied to the hub port: slots[2] shows port 2 or, when empty,
                // -1.
                if (slot.portIndex != j && slot.portIndex != -1) {
                    return "slot " + std::to_string(j) + " of pc " + std::to_string(pc) + " shows port " +
                           std::to_string(slot.portIndex);
                }
                // An empty slot has both index -1 and state 0; one without the other is a
                // half-finished update.
                if ((slot.portIndex == -1) != (slot.state == 0)) return "slot occupancy and index disagree";
            }
        }
        for (int i = 0; i < 4; ++i) {
            const CPortRecord& port = doc.hubBox.ports[i];
            // A port with kind 0 is empty and holds -1; any other kind requires the port's own
            // position.
            if (port.portIndex != (port.kind != 0 ? i : -1)) return "port " + std::to_string(i) + " index vs kind";
        }
        if (hubTiles > 1) return "more than one hub tile";
        return {};
    }

    // Hub ports that hold port index and are not shown as placed (state 2).
    int UnassignedPortsHolding(std::int32_t port) const {
        // Passing -1 counts empty ports, since that is the index they hold.
        int count = 0;
        for (const CPortRecord& p : doc.hubBox.ports) count += p.portIndex == port && p.state != 2;
        return count;
    }

    // Counts across all four PCs, because copying slots can make one port appear on several of
    // them.
    int SlotsShowing(std::int32_t port) const {
        int count = 0;
        for (const CPCRecord& pc : doc.pcs) {
            for (const CSlotRecord& slot : pc.slots) count += slot.portIndex == port;
        }
        return count;
    }
};

TEST_F(ModelInvariantsTest, HoldAfterEveryOperation) {
    static const char* kKeys[] = {"BPrinter", "RPrinter", "BScanner", "RHub", "", "B"};
    for (int i = 0; i < 4; ++i) app.savedNames[i] = ("PC " + std::to_string(i + 1)).c_str();
    // The fixed seed lets a failing step be reached again with the same build.
    std::mt19937 random(20261218);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };

    int findable = 0;  // searches that had something to find
    for (int step = 0; step < 20000; ++step) {
        const int op = pick(0, 10);
        // Half of the eight possible values, -2, -1, 4 and 5, are outside the four elements.
        const std::int32_t index = pick(-2, 5);  // reaches past both ends
        const std::int32_t other = pick(0, 3);
        switch (op) {
            case 0:
                ops.SetPortDevice(pick(0, 13), index, "Device", kKeys[pick(0, 5)], pick(0, 2), pick(0, 4));
                break;
            case 1: ops.PlaceDevice(index, doc.hubBox.ports[other]); break;
            case 2: {
                // A local copy, so the source stays unchanged whatever the operation does to the
                // document.
                const CSlotRecord copy = doc.pcs[other].slots[pick(0, 3)];
                ops.CopySlot(index, copy, pick(0, 1));
                break;
            }
            // The source here lies in the document, in the PC whose index is also passed, so
            // source and target can be the same record.
            case 3: ops.CopySlot(other, doc.pcs[other].slots[pick(0, 3)], pick(0, 1)); break;
            case 4: {
                // Has to be counted before the call, which changes the slots.
                const int before = index >= 0 && index < 4 ? SlotsShowing(index) : 0;
                const std::int32_t ownerBits = pick(0, 7) << 5;
                ops.AssignPortToPC(index, ownerBits);
                // The owner sits in the bits from 5 up, counted from 1: 0x60 >> 5 is 3, so the
                // port goes to pcs[2]. 0 and values from 0xA0 up name no PC. If the port was
                // already shown more than once, no exact result is demanded.
                const bool placeable = index >= 0 && index < 4 && doc.hubBox.ports[index].kind != 0 &&
                                       ownerBits >= 0x20 && ownerBits <= 0x80 && before <= 1;
                if (placeable) {
                    ASSERT_EQ(SlotsShowing(index), 1) << "step " << step;
                    ASSERT_EQ(doc.pcs[(ownerBits >> 5) - 1].slots[index].portIndex, index) << "step " << step;
                }
                break;
            }
            case 5: ops.RemoveFromSlots(doc.hubBox.ports[other]); break;
            case 6: ops.ClearSlotsOfPort(index); break;
            case 7: {
                // Whatever it answers must be true, and it must find what is there.
                std::int32_t found = index;
                // The search takes the port index in found and returns a position there: a PC when
                // the answer is 1, otherwise a hub port, or -1 for nothing found.
                std::int32_t slot = -1;
                const std::int32_t answer = ops.FindDevice(found, slot);
                if (answer == 1) {
                    ASSERT_EQ(doc.pcs[found].slots[slot].portIndex, index) << "step " << step;
                } else if (found != -1) {
                    ASSERT_EQ(doc.hubBox.ports[found].portIndex, index) << "step " << step;
                    ASSERT_NE(doc.hubBox.ports[found].state, 2) << "step " << step;
                } else {
                    ASSERT_EQ(SlotsShowing(index), 0) << "step " << step;
                    ASSERT_EQ(UnassignedPortsHolding(index), 0) << "step " << step;
                }
                // Counts real searches, so that the check after the loop can tell if the answers
                // were nearly all "nothing there".
                if (SlotsShowing(index) > 0 || UnassignedPortsHolding(index) > 0) ++findable;
                break;
            }
            case 8: ops.MarkHubUpstream(index); break;
            case 9: ModelOperations::ClearPort(doc.hubBox.ports[other]); break;
            case 10:
                // Resets on about one in 21 of these draws, so state builds up for long stretches
                // between resets.
                if (pick(0, 20) == 0) ops.ResetModel();
                break;
        }
        // Checked after each step, so a failure names the operation that caused it and not a later
        // one.
        const std::string broken = BrokenInvariant();
        ASSERT_TRUE(broken.empty()) << "step " << step << " op " << op << ": " << broken;
    }
    EXPECT_GT(findable, 100) << "the run rarely gave FindDevice something to find";
}

}  // namespace
