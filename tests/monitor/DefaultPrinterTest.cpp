// The default USB printer: the decision by the number of printers, its marks in the
// tiles, and the system's default printer on the simulated computer's spooler.
#include "app/SimAppFixture.h"

namespace {

using zp::sim::World;

class DefaultPrinter : public SimAppFixture {
protected:
    // Computer 1's queues: one on a USB port for the printer preset, one that is not.
    void AddQueues() {
        Edit([](World& w, std::string&) {
            auto& printers = w.computers[0].printers;
            printers.push_back({"Tessaly-Net", "Tessaly Laser 1220 PS", "socket://10.0.0.9", "", 0, false, false, {}});
            printers.push_back({"Tessaly-1220", "Tessaly Laser 1220 PS", "USB001", "", 0, false, false, {}});
            return true;
        });
    }
    std::string SystemDefault() const {
        const World w = world.Load();
        for (const auto& p : w.computers[0].printers)
            if (p.isDefault) return p.name;
        return {};
    }
    void Check(CSwitchApp& a) {
        WithSwitch(a, [&](zp::Handle, zp::Handle controller) { a.mainFrame()->CheckDefaultPrinter(controller); });
    }
    static int SlotsMarked(const CUSBDoc& doc) {
        int n = 0;
        for (const CPCRecord& pc : doc.pcs)
            for (const CSlotRecord& s : pc.slots) n += s.defaultPrinter;
        return n;
    }
};

TEST_F(DefaultPrinter, OnePrinterIsMadeTheDefaultAndASecondWithdrawsIt) {
    AddQueues();
    Plug("3", "printer");
    CSwitchApp& a = StartOn(1);
    CMainFrame& frame = *a.mainFrame();
    const CUSBDoc& doc = *a.document();

    // Start-up decided for the one printer on port index 2.
    EXPECT_EQ(DeviceValue(2), 0x0Cu);  // usage 58
    EXPECT_EQ(frame.defaultPrinterPort, 2);
    EXPECT_EQ(frame.defaultPrinterPortActive, 1);
    EXPECT_EQ(doc.hubBox.ports[2].defaultPrinter, 1);
    EXPECT_EQ(doc.hubBox.ports[2].state, 2);
    for (const CPCRecord& pc : doc.pcs) {
        EXPECT_EQ(pc.slots[2].portIndex, 2);
        EXPECT_EQ(pc.slots[2].defaultPrinter, 1);
    }
    ASSERT_TRUE(a.spoolerThread().Settle());
    EXPECT_EQ(SystemDefault(), "Tessaly-1220");  // the USB queue, not the network one
    EXPECT_EQ(a.words().watcherEnabled, 1);

    // A second printer is attached (as the monitor records it) and the check runs.
    Plug("4", "printer");
    frame.SetPortDevice(9, 3, "Tessaly Laser 1220", "BPrinter", 1, 3);
    Check(a);
    EXPECT_EQ(DeviceValue(2), 0x09u);
    EXPECT_EQ(frame.defaultPrinterPort, -1);
    EXPECT_EQ(frame.defaultPrinterPortActive, 0);
    EXPECT_EQ(a.words().watcherEnabled, 0);
    EXPECT_EQ(a.printerCount, 2);
    EXPECT_EQ(doc.hubBox.ports[2].defaultPrinter, 0);
    EXPECT_EQ(doc.hubBox.ports[2].state, 1);
    EXPECT_EQ(SlotsMarked(doc), 0);
    for (const CPCRecord& pc : doc.pcs) EXPECT_EQ(pc.slots[2].portIndex, -1);

    // The user makes port 3 the default (as the double-click does); the count stays 2.
    SetPort(3, 1, 0x0C);
    frame.defaultPrinterPortActive = 1;
    frame.defaultPrinterPort = 3;
    frame.MarkDefaultPrinter(3);
    Check(a);
    EXPECT_EQ(DeviceValue(3), 0x0Cu);
    EXPECT_EQ(DeviceValue(2), 0x09u);
    EXPECT_EQ(frame.defaultPrinterPort, 3);
    EXPECT_EQ(frame.defaultPrinterPortActive, 1);
    EXPECT_EQ(SlotsMarked(doc), 4);
}

TEST_F(DefaultPrinter, WhenTheOnlyPrinterGoesTheMarksGoWithIt) {
    Plug("1", "printer");
    SetPort(0, 1, 0x09);         // published by computer 1, which sees it
    CSwitchApp& a = StartOn(2);
    CMainFrame& frame = *a.mainFrame();
    ASSERT_EQ(frame.defaultPrinterPort, 0);
    ASSERT_EQ(SlotsMarked(*a.document()), 4);
    frame.ClearSlotsOfPort(0);
    frame.ClearPort(a.document()->hubBox.ports[0]);
    Check(a);
    EXPECT_EQ(frame.defaultPrinterPort, -1);
    EXPECT_EQ(frame.defaultPrinterPortActive, 0);
    EXPECT_EQ(a.words().watcherEnabled, 0);
    EXPECT_EQ(SlotsMarked(*a.document()), 0);
}

// There is one default printer: a mark another port still carries in a tile is an old
// one and goes, so that the tile takes the new default.
TEST_F(DefaultPrinter, MarkingSkipsComputersThatAreNotConnectedAndReplacesAnOldMark) {
    Plug("1", "printer");
    Plug("2", "printer");
    CSwitchApp& a = StartOn(1);  // two printers: no default chosen
    CUSBDoc& doc = *a.document();
    ASSERT_EQ(SlotsMarked(doc), 0);
    doc.pcs[3].connected = 0;
    doc.pcs[1].slots[1].defaultPrinter = 1;  // computer 2 still shows port 2 as the default
    doc.pcs[1].slots[1].portIndex = 1;
    doc.pcs[1].slots[1].state = 1;
    doc.hubBox.ports[1].defaultPrinter = 1;
    a.mainFrame()->MarkDefaultPrinter(0);
    EXPECT_EQ(doc.pcs[0].slots[0].portIndex, 0);
    EXPECT_EQ(doc.pcs[1].slots[0].portIndex, 0);
    EXPECT_EQ(doc.pcs[2].slots[0].portIndex, 0);
    EXPECT_EQ(doc.pcs[3].slots[0].portIndex, -1);
    EXPECT_EQ(doc.pcs[1].slots[1].portIndex, -1);
    EXPECT_EQ(doc.hubBox.ports[1].defaultPrinter, 0);
    EXPECT_EQ(doc.hubBox.ports[0].state, 2);
    // Marking the same printer again places it nowhere twice.
    a.mainFrame()->MarkDefaultPrinter(0);
    EXPECT_EQ(SlotsMarked(doc), 3);
}

TEST_F(DefaultPrinter, SystemDefaultByDriverNameOnAUsbPort) {
    // result: the request was handed to the spooler thread; the text stays as it was.
    struct Case {
        const char* name;
        int family;
        const char* text;
        const char* defaultBefore;
        std::int32_t result;
        const char* defaultAfter;
        int announcements;
    };
    const Case cases[] = {
        {"the USB queue for the device", 30, "Laser 1220", "Office Laser", 1, "Tessaly-1220", 1},
        {"already the default: nothing to do", 30, "Laser 1220", "Tessaly-1220", 1, "Tessaly-1220", 0},
        {"no USB queue: the text is the name", 30, "InkStar", "Office Laser", 1, "Office Laser", 1},
        {"by the default attribute on the older families", 20, "Laser 1220", "Office Laser", 1, "Tessaly-1220", 2},
        {"a queue named as the text itself", 30, "Tessaly-Net", "Office Laser", 1, "Tessaly-Net", 1},
        {"an empty text", 30, "", "Office Laser", 0, "Office Laser", 0},
    };
    AddQueues();
    CSwitchApp& a = StartOn(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Edit([&](World& w, std::string&) {
            for (auto& p : w.computers[0].printers) p.isDefault = p.name == c.defaultBefore;
            return true;
        });
        a.osFamily = c.family;
        ASSERT_TRUE(a.spoolerThread().Settle());
        const int before = Computer(1).spooler().announcements();
        zp::FixedString<255> text = c.text;
        std::int32_t result = -1;
        {
            auto scope = a.EnterBackends();
            result = a.activeView()->SetSystemDefaultPrinter(text);
        }
        ASSERT_TRUE(a.spoolerThread().Settle());
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(SystemDefault(), c.defaultAfter);
        EXPECT_EQ(Computer(1).spooler().announcements() - before, c.announcements);
    }
}

TEST_F(DefaultPrinter, DefaultPrinterNameByFamily) {
    CSwitchApp& a = StartOn(1);
    auto scope = a.EnterBackends();
    EXPECT_EQ(a.mainFrame()->DefaultPrinterHasJobs(), 0);  // starts the spooler thread
    ASSERT_TRUE(a.spoolerThread().Settle());
    for (int family : {10, 20, 30, 40}) {
        SCOPED_TRACE(family);
        a.osFamily = family;
        zp::FixedString<256> name;
        EXPECT_EQ(a.mainFrame()->GetDefaultPrinterName(name), 1);
        EXPECT_EQ(name, "Office Laser");
    }
    Edit([](World& w, std::string&) {
        w.computers[0].printers[0].isDefault = false;
        return true;
    });
    // The world file is the simulated spooler's settings: its change is seen.
    zp::FixedString<256> none;
    for (int i = 0; i < 100 && a.mainFrame()->GetDefaultPrinterName(none) != 0; ++i) a.spoolerThread().Settle();
    EXPECT_EQ(a.mainFrame()->GetDefaultPrinterName(none), 0);
}

}  // namespace
