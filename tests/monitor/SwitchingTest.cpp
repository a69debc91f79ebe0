// The owner bits, the print claim and the device-value write, checked against what the
// simulated switch holds afterwards.
#include "app/SimAppFixture.h"

namespace {

using zp::sim::World;

// The tests on this fixture force a value onto a port with SetPort, call the view or the frame,
// and read the switch back with DeviceValue. In that value the owner is the computer's number,
// counted from 1, shifted left by 5, and the R mark is 0x10; the low four bits survive a change of
// owner.
class Switching : public SimAppFixture {};

TEST_F(Switching, RecordOwnerSetsTheOwnerAndDropsTheMarkOnlyForASlot) {
    struct Case {
        const char* name;
        bool fromSlot;
        int portIndex;       // of the dragged record
        int pc;
        std::uint32_t before, after;
        int slotMarkAfter;
    };
    // pc counts from 0 but the stored owner from 1: pc 2 gives 3 << 5 = 0x60, so 0x17 becomes 0x67
    // without the mark and 0x77 with it. The owner field has three bits; pc 7 would need 8 << 5 =
    // 0x100, which does not fit, so the old owner goes and none takes its place.
    const Case cases[] = {
        {"slot, R mark removed", true, 1, 2, 0x17, 0x67, 0},
        {"hub-box port, R mark kept", false, 1, 2, 0x17, 0x77, 1},
        {"another owner replaced", false, 1, 0, 0x87, 0x27, 1},
        {"no such computer: owner only cleared", true, 1, 7, 0x47, 0x07, 1},
        {"dragged record without a port", true, -1, 2, 0x17, 0x17, 1},
        {"dragged record with a port beyond the switch", false, 4, 2, 0x17, 0x17, 1},
        {"the default printer keeps its value", false, 1, 2, 0x0C, 0x0C, 1},
    };
    Plug("2", "scanner");
    CSwitchApp& a = StartOn(1);
    CUSBView& view = *a.activeView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPort(1, 1, c.before);
        CSlotRecord slot;
        slot.portIndex = c.portIndex;
        slot.redMark = 1;
        CPortRecord port;
        port.portIndex = c.portIndex;
        // Which of the two pointers is set tells RecordOwner where the drag began. With a dragged
        // port the slot takes no part, so its mark must still be 1 afterwards.
        view.dragSlot = c.fromSlot ? &slot : nullptr;
        view.dragPort = c.fromSlot ? nullptr : &port;
        WithSwitch(a, [&](zp::Handle, zp::Handle controller) { view.RecordOwner(controller, c.pc); });
        EXPECT_EQ(DeviceValue(1), c.after);
        EXPECT_EQ(slot.redMark, c.slotMarkAfter);
    }
    // The records died with the last round of the loop, so the view must not keep their addresses.
    view.dragSlot = nullptr;
    view.dragPort = nullptr;
}

TEST_F(Switching, RecordOwnerPrefersTheDraggedPortAndNeedsAController) {
    Plug("2", "scanner");
    CSwitchApp& a = StartOn(1);
    CUSBView& view = *a.activeView();
    SetPort(1, 1, 0x17);
    CSlotRecord slot;
    slot.portIndex = 0;
    CPortRecord port;
    port.portIndex = 1;
    view.dragSlot = &slot;
    view.dragPort = &port;
    view.RecordOwner(nullptr, 2);
    EXPECT_EQ(DeviceValue(1), 0x17u);
    WithSwitch(a, [&](zp::Handle, zp::Handle controller) { view.RecordOwner(controller, 2); });
    EXPECT_EQ(DeviceValue(1), 0x77u);
    // The slot names port 0 and the port record port 1. Port 0 staying at 0x00 shows that the slot
    // was passed over, not written as well.
    EXPECT_EQ(DeviceValue(0), 0x00u);
    view.dragSlot = nullptr;
    view.dragPort = nullptr;
}

// A right click on a tile's device: the picture may not have caught up with the switch,
// which has the last word.
TEST_F(Switching, TheRMarkGoesOnAGivenDeviceButNeverOnTheDefaultPrinter) {
    struct Case {
        const char* name;
        std::uint32_t before, after;
        int slotMarkAfter;
    };
    const Case cases[] = {
        {"a device given to computer 2", 0x47, 0x57, 1},
        {"its mark taken off again", 0x57, 0x47, 0},
        {"the default printer, still shown as a plain device", 0x0C, 0x0C, 0},
    };
    Plug("2", "printer");
    CSwitchApp& a = StartOn(1);
    CUSBView& view = *a.activeView();
    CSlotRecord& slot = a.document()->pcs[1].slots[1];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPort(1, 2, c.before);
        slot.portIndex = 1;
        // The slot is made to agree with the switch for the first two values. 0x0C has no 0x10, so
        // there the slot looks like a plain unmarked device, and only the value read from the
        // switch can stop the toggle.
        slot.state = (c.before & 0x10) != 0 ? 2 : 1;
        slot.redMark = (c.before & 0x10) != 0 ? 1 : 0;
        slot.defaultPrinter = 0;
        slot.pictureKey = slot.redMark != 0 ? "RGeneric" : "BGeneric";
        view.ToggleRedMark(1, 1);
        EXPECT_EQ(DeviceValue(1), c.after);
        EXPECT_EQ(slot.redMark, c.slotMarkAfter);
    }
}

TEST_F(Switching, ClearOwnerOpensTheSwitchAndClearsOwnerAndMark) {
    struct Case {
        std::uint32_t before, after;
        int markAfter;
    };
    Plug("2", "printer");
    CSwitchApp& a = StartOn(1);
    CUSBView& view = *a.activeView();
    // The slot's mark drops only when the switch value carried it: 0x59 loses 0x40 and 0x10 and
    // the slot goes to 0, while 0x49 loses just the owner and the slot keeps its 1.
    for (Case c : {Case{0x49, 0x09, 1}, Case{0x59, 0x09, 0}, Case{0x09, 0x09, 1}}) {
        SCOPED_TRACE(c.before);
        SetPort(1, 1, c.before);
        CSlotRecord slot;
        slot.portIndex = 1;
        slot.redMark = 1;
        view.dragSlot = &slot;
        view.ClearOwner();
        EXPECT_EQ(DeviceValue(1), c.after);
        EXPECT_EQ(slot.redMark, c.markAfter);
    }
    // Without a dragged slot the switch is opened and closed, nothing written.
    SetPort(1, 1, 0x49);
    view.dragSlot = nullptr;
    view.ClearOwner();
    EXPECT_EQ(DeviceValue(1), 0x49u);
}

class PrinterClaim : public SimAppFixture {
protected:
    // A printer on port 1 (index), switched to computer 1; the claim is made by computer 3.
    CSwitchApp& StartClaimer(const char* key, bool busy, int switchedTo) {
        Plug("2", "printer");
        SetPort(1, switchedTo, 0x09);
        // The busy bit lives in the switch, the picture key in the document. They are set
        // separately so that a test can let them disagree.
        Edit([&](World& w, std::string&) {
            w.switches[0].ports[1].busy = busy;
            return true;
        });
        CSwitchApp& a = StartOn(3);
        a.mainFrame()->defaultPrinterPort = 1;
        a.document()->hubBox.ports[1].pictureKey = key;
        a.mainFrame()->claimRetry = 7;  // shows whether the claim touched it
        return a;
    }
    std::int32_t Claim(CSwitchApp& a) {
        // No claim here is expected to give -1, so a lambda that did not run cannot pass for a
        // result of 0 or 1.
        std::int32_t result = -1;
        WithSwitch(a, [&](zp::Handle, zp::Handle controller) { result = a.mainFrame()->ClaimPrinterPort(controller); });
        return result;
    }
};

TEST_F(PrinterClaim, AnIdlePrinterIsSwitchedToTheClaimingComputer) {
    CSwitchApp& a = StartClaimer("BPrinter", false, 1);
    EXPECT_EQ(Claim(a), 1);
    EXPECT_EQ(SwitchedTo(1), 3);  // assign request 43 with value 3
    EXPECT_EQ(a.mainFrame()->claimRetry, 0);
}

TEST_F(PrinterClaim, ABusyPrinterIsNotClaimedAndTheClaimIsRetried) {
    CSwitchApp& a = StartClaimer("RPrinter", true, 1);
    EXPECT_EQ(Claim(a), 0);
    EXPECT_EQ(SwitchedTo(1), 1);
    EXPECT_EQ(a.mainFrame()->claimRetry, 1);
}

TEST_F(PrinterClaim, TheBusyBitOfAnotherDeviceDoesNotStopTheClaim) {
    // Port, plugged printer and busy bit are those of the refused claim above; only the picture
    // key differs, so the key decides whether the busy bit counts.
    CSwitchApp& a = StartClaimer("BScanner", true, 1);
    EXPECT_EQ(Claim(a), 1);
    EXPECT_EQ(SwitchedTo(1), 3);
}

TEST_F(PrinterClaim, APortSwitchedHereAlreadyIsLeftAndTheRetryFlagKept) {
    CSwitchApp& a = StartClaimer("BPrinter", false, 3);
    // A busy printer gives 0 too; claimRetry tells the two apart, 1 asking for another try and 7
    // meaning it was not touched.
    EXPECT_EQ(Claim(a), 0);
    EXPECT_EQ(a.mainFrame()->claimRetry, 7);
}

TEST_F(PrinterClaim, NoDefaultPrinterPortNoClaim) {
    CSwitchApp& a = StartClaimer("BPrinter", false, 1);
    a.mainFrame()->defaultPrinterPort = -1;
    EXPECT_EQ(Claim(a), 0);
    EXPECT_EQ(SwitchedTo(1), 1);
    EXPECT_EQ(a.mainFrame()->claimRetry, 7);
}

TEST_F(Switching, WritePortKindWritesTheWholeValueAndNothingForNoPort) {
    Plug("3", "printer");
    CSwitchApp& a = StartOn(2);
    SetPort(2, 1, 0x7C);  // default printer mark under owner 3 and the R mark
    // Read after SetPort, so that the setup is not counted. An unchanged counter also rules out a
    // write of the same value, which DeviceValue could not show.
    const std::uint64_t changes = world.Load().changeCounter;
    WithSwitch(a, [&](zp::Handle, zp::Handle controller) { a.mainFrame()->WritePortKind(controller, -1, 9); });
    EXPECT_EQ(world.Load().changeCounter, changes);
    WithSwitch(a, [&](zp::Handle, zp::Handle controller) { a.mainFrame()->WritePortKind(controller, 2, 9); });
    // Replacing only the low four bits would leave 0x79.
    EXPECT_EQ(DeviceValue(2), 0x09u);
}

}  // namespace
