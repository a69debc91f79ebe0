// Finding the switch and the first reading, on simulated computers: what the model
// shows and what the switch holds afterwards.
#include "app/HidingHost.h"
#include "app/SimAppFixture.h"
#include "usbtopo/USBZellport.h"

namespace {

using zp::sim::World;

class SwitchAccess : public SimAppFixture {
protected:
    // Starts computer 1's program on a tree that hides what host hides.
    CSwitchApp& StartBehind(HidingHost& host, const QStringList& arguments = {}) {
        app = std::make_unique<CSwitchApp>(arguments);
        app->backends = Computer(1).backends();
        app->backends.usbHost = &host;
        app->instanceScope = "sim:" + world.path() + ":1";
        Record(*app);
        started = app->InitInstance();
        return *app;
    }
    void Tick() { app->mainFrame()->OnTimer(CMainFrame::kMonitorTimerId); }
};

TEST_F(SwitchAccess, EachComputerFindsItsRootPortAndOnlyAChangeRefreshesTheTitle) {
    struct Case {
        int pc;
        int rootPort;        // where the new world cables the computer in
        int startPortNo;     // pcPortNo given on the command line
        int refreshTitle;
    };
    const Case cases[] = {{1, 1, 1, 0}, {2, 2, 2, 0}, {3, 3, 2, 1}, {4, 4, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pc);
        CSwitchApp& a = StartOn(c.pc, {"0", QString::number(c.startPortNo)});
        ASSERT_TRUE(started);
        EXPECT_NE(a.mainFrame()->switchAttached, nullptr);
        EXPECT_EQ(a.pcPortNo, c.rootPort);
        EXPECT_EQ(a.mainFrame()->refreshTitle, c.refreshTitle);
        EXPECT_EQ(a.switchBusy, 0);
        EXPECT_EQ(a.localPC, c.pc);
        a.ExitInstance();
        app.reset();
    }
}

// A Linux machine has a bus per root hub, two per xHCI controller: the switch may hang
// below the twelfth.
TEST_F(SwitchAccess, SearchGoesOnPastTheTenthControllerWhileControllersAnswer) {
    Edit([](World& w, std::string&) {
        w.computers[0].controllers.assign(12, 2);
        w.switches[0].upstream[0].controller = 11;
        w.switches[0].upstream[0].rootPort = 2;
        return true;
    });
    CSwitchApp& a = StartOn(1);
    EXPECT_NE(a.mainFrame()->switchAttached, nullptr);
    EXPECT_EQ(a.pcPortNo, 2);
}

TEST_F(SwitchAccess, WithoutTheSwitchStartUpGoesOnWithAnEmptyModel) {
    Plug("1", "scanner");
    Edit([](World& w, std::string& e) { return zp::sim::SetCable(w, 1, false, e); });
    CSwitchApp& a = StartOn(1);
    ASSERT_TRUE(started);
    EXPECT_EQ(a.mainFrame()->switchAttached, nullptr);
    EXPECT_EQ(a.switchBusy, 0);
    EXPECT_EQ(a.document()->hubBox.ports[0].state, 0);
    EXPECT_TRUE(a.mainFrame()->TimerRunning());
    EXPECT_EQ(DeviceValue(0), 0u);  // nothing written
}

// FillModel on its own, on values set up after start-up found an empty switch.
TEST_F(SwitchAccess, FirstReadingRecordsEachPortAndWritesBackWhatItIdentified) {
    struct Case {
        const char* name;
        int pc;                 // the computer reading
        const char* preset;
        int port;               // index 0..3
        int switchedTo;
        std::uint32_t value;    // device value before
        std::uint32_t after;    // device value the switch holds afterwards
        int state;
        int kind;
        const char* key;
        int slotPc;             // the computer whose slot shows it, -1 none
        int redMark;
    };
    const Case cases[] = {
        {"seen here, no owner: the kind goes in, the rest stays", 1, "scanner", 2, 1, 0x10, 0x17, 1, 7, "BScanner", -1, 0},
        {"seen here, owner 3 and R mark", 1, "scanner", 1, 1, 0x70, 0x77, 2, 7, "RScanner", 2, 1},
        {"switched elsewhere, kind 5 published", 1, "hub", 0, 2, 0x05, 0x05, 1, 5, "BHub", -1, 0},
        {"switched elsewhere, nothing published: generic", 1, "storage", 3, 2, 0x00, 0x00, 1, 11, "BGeneric", -1, 0},
        {"the default-printer mark on a printer seen here", 1, "printer", 3, 1, 0x0C, 0x0C, 2, 9, "BPrinter", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSwitchApp& a = StartOn(c.pc);
        Plug(std::to_string(c.port + 1).c_str(), c.preset);
        SetPort(c.port, c.switchedTo, c.value);
        a.mainFrame()->ResetModel();
        WithSwitch(a, [&](zp::Handle hub, zp::Handle controller) { a.FillModel(controller, hub); });

        const CPortRecord& p = a.document()->hubBox.ports[c.port];
        EXPECT_EQ(DeviceValue(c.port), c.after);
        EXPECT_EQ(p.state, c.state);
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.pictureKey, c.key);
        for (int pc = 0; pc < 4; ++pc) {
            const CSlotRecord& s = a.document()->pcs[pc].slots[c.port];
            EXPECT_EQ(s.portIndex == c.port, pc == c.slotPc || (c.slotPc == 0 && c.value == 0x0C)) << "computer " << pc;
            if (pc == c.slotPc) {
                EXPECT_EQ(s.redMark, c.redMark);
            }
        }
        if (c.value == 0x0C) {
            EXPECT_EQ(a.mainFrame()->defaultPrinterPort, c.port);
            EXPECT_EQ(a.mainFrame()->defaultPrinterPortActive, 1);
            EXPECT_EQ(a.words().watcherEnabled, 1);
            EXPECT_EQ(a.portKind[c.port], 12);
        }
        a.ExitInstance();
        app.reset();
        Edit([](World& w, std::string&) {
            w.switches[0].ports[0] = w.switches[0].ports[1] = w.switches[0].ports[2] = w.switches[0].ports[3] = {};
            return true;
        });
    }
}

TEST_F(SwitchAccess, ThisComputerWithTheDefaultNameBecomesHostPc) {
    CSwitchApp& a = StartOn(2);
    EXPECT_EQ(a.document()->pcs[1].name, "HOST PC");
    EXPECT_EQ(a.savedNames[1], "HOST PC");
    EXPECT_EQ(a.document()->pcs[0].name, "PC 1");
    // All four computers are cabled in.
    for (const CPCRecord& pc : a.document()->pcs) EXPECT_EQ(pc.connected, 1);
}

TEST_F(SwitchAccess, StartUpMovesAnOwnedDeviceToTheComputerItsPortIsSwitchedTo) {
    Plug("2", "scanner");
    SetPort(1, 1, 0x70);  // owner 3 with the R mark, but switched to computer 1
    CSwitchApp& a = StartOn(1);
    const CUSBDoc& doc = *a.document();
    EXPECT_EQ(doc.pcs[0].slots[1].portIndex, 1);
    EXPECT_EQ(doc.pcs[0].slots[1].pictureKey, "RScanner");
    EXPECT_EQ(doc.pcs[2].slots[1].portIndex, -1);
    EXPECT_EQ(a.portOwner[1], 3);
    EXPECT_EQ(a.portSelectedPC[1], 0);
    EXPECT_EQ(a.portRedMark[1], 0x10);
    EXPECT_EQ(a.portPresent[1], 8);
    EXPECT_EQ(DeviceValue(1), 0x77u);
}

// The first reading fails: its zeros are not taken for an empty switch, so the owner and
// R mark of the device seen here are not written away, nor is computer 1 named "HOST PC"
// for computer 2.
TEST_F(SwitchAccess, AFirstReadingThatFailsWritesNothingBack) {
    Plug("2", "scanner");
    SetPort(1, 2, 0x57);  // kind 7, owner 2, R mark; switched to computer 2
    Edit([](zp::sim::World& w, std::string& e) {
        zp::sim::FaultChange f;
        f.kind = zp::sim::FaultKind::Read;
        f.mode = zp::sim::FaultChange::Mode::Next;
        f.next = 1;
        return zp::sim::SetFault(w, 0, f, e);
    });
    CSwitchApp& a = StartOn(2);
    EXPECT_EQ(DeviceValue(1), 0x57u);
    EXPECT_EQ(a.document()->pcs[0].name, "PC 1");
    // The first tick reads the switch and fills the model.
    a.mainFrame()->OnTimer(CMainFrame::kMonitorTimerId);
    EXPECT_EQ(DeviceValue(1), 0x57u);
    EXPECT_EQ(a.document()->pcs[1].name, "HOST PC");
    EXPECT_EQ(a.document()->hubBox.ports[1].state, 2);
    EXPECT_EQ(a.document()->pcs[1].slots[1].pictureKey, "RScanner");
}

// The switch comes back with a device that was plugged in meanwhile, attached on a port
// switched here, which this computer's tree does not show yet: once it shows, a tick
// identifies it and publishes its kind.
TEST_F(SwitchAccess, ADeviceTheSwitchBringsBackBeforeThisComputerSeesItIsIdentifiedLater) {
    HidingHost host(*Computer(1).backends().usbHost, 3);  // switch hub port 3: port index 1
    host.hiding = false;
    StartBehind(host);
    ASSERT_TRUE(started);
    CMainFrame& frame = *app->mainFrame();
    auto tick = [&] { Tick(); };
    auto cable = [&](bool in) { Edit([in](zp::sim::World& w, std::string& e) { return zp::sim::SetCable(w, 1, in, e); }); };
    tick();

    cable(false);
    tick();
    ASSERT_EQ(frame.notConnected, 1);
    Plug("2", "scanner");  // switched to computer 1, no kind published
    host.hiding = true;
    cable(true);
    tick();
    ASSERT_EQ(frame.notConnected, 0);
    EXPECT_EQ(DeviceValue(1), 0u);
    EXPECT_EQ(app->document()->hubBox.ports[1].pictureKey, "BGeneric");

    host.hiding = false;
    tick();
    EXPECT_EQ(DeviceValue(1), 7u) << "the scanner's kind published";
    EXPECT_EQ(app->document()->hubBox.ports[1].pictureKey, "BScanner");
    EXPECT_EQ(app->portKind[1], 7);
}

// The owner names a computer but the port is switched to none: there is no tile to
// move it to, and it is not shown as assigned in the hub box either.
TEST_F(SwitchAccess, AnOwnedPortSwitchedToNoComputerStaysUnassignedInTheHubBox) {
    Plug("2", "scanner");
    SetPort(1, 0, 0x47);  // owner 2, kind 7
    CSwitchApp& a = StartOn(1);
    EXPECT_EQ(a.document()->hubBox.ports[1].kind, 7);
    EXPECT_EQ(a.document()->hubBox.ports[1].state, 1);
    for (const CPCRecord& pc : a.document()->pcs) EXPECT_EQ(pc.slots[1].portIndex, -1);
    EXPECT_EQ(a.portSelectedPC[1], -1);
    EXPECT_EQ(a.portOwner[1], 2);
}

TEST_F(SwitchAccess, TheDefaultPrinterElsewhereIsMarkedInEveryConnectedTile) {
    Plug("3", "printer");
    SetPort(2, 2, 0x0C);
    CSwitchApp& a = StartOn(1);
    const CUSBDoc& doc = *a.document();
    EXPECT_EQ(doc.hubBox.ports[2].kind, 12);
    EXPECT_EQ(doc.hubBox.ports[2].pictureKey, "BPrinter");
    EXPECT_EQ(doc.hubBox.ports[2].defaultPrinter, 1);
    EXPECT_EQ(doc.hubBox.ports[2].state, 2);
    for (const CPCRecord& pc : doc.pcs) EXPECT_EQ(pc.slots[2].defaultPrinter, 1);
    EXPECT_EQ(a.mainFrame()->defaultPrinterPort, 2);
    EXPECT_EQ(a.words().watcherEnabled, 1);
    EXPECT_EQ(a.words().watcherRunning, 1);            // family 30 by default
    EXPECT_EQ(DeviceValue(2), 0x0Cu);                  // not seen here: nothing written
}

// The only printer on the switch becomes the default USB printer at start-up, and the
// system's queue for it becomes the system default.
TEST_F(SwitchAccess, TheOnlyPrinterBecomesTheDefaultAtStartUp) {
    // Plugging it in installs its queue on every computer.
    Plug("1", "printer");
    CSwitchApp& a = StartOn(1);
    EXPECT_EQ(DeviceValue(0), 0x0Cu);
    EXPECT_EQ(a.mainFrame()->defaultPrinterPort, 0);
    EXPECT_EQ(a.printerCount, 1);
    EXPECT_EQ(a.mainFrame()->printerPortCount, 0);
    EXPECT_EQ(a.document()->hubBox.ports[0].deviceName, "Tessaly Laser 1220");
    ASSERT_TRUE(a.spoolerThread().Settle());  // the spooler thread sets the system's default
    const World w = world.Load();
    EXPECT_TRUE(w.computers[0].printers[1].isDefault);
    EXPECT_FALSE(w.computers[0].printers[0].isDefault);
}

class CascadedSwitch : public SwitchAccess {
protected:
    // A switch on downstream port 2 (hub port 4) of the top switch, a keyboard on its first port.
    void SetUp() override {
        SwitchAccess::SetUp();
        Plug("3", "switch");
        Plug("3.1", "keyboard");
    }
};

TEST_F(CascadedSwitch, TheWalkFollowsAnOwnedSwitchPortAndMarksTheParentsTile) {
    SetPort(2, 1, 0x25);  // the cascaded switch, owned by computer 1
    CSwitchApp& a = StartOn(1, {"1", "2", "1,4"});
    ASSERT_NE(a.mainFrame()->switchAttached, nullptr);
    const CUSBDoc& doc = *a.document();
    EXPECT_EQ(doc.pcs[0].isHub, 1);
    EXPECT_EQ(doc.pcs[0].name, "HUB");
    EXPECT_EQ(a.localPort, 0);
    EXPECT_EQ(doc.hubBox.ports[0].kind, 3);  // the cascaded switch's own port
    EXPECT_EQ(DeviceValue(0, 1), 0x03u);
}

// The cascaded instance starts while the keyboard behind its switch is not shown yet
// (such an instance has no title step that would fill its ports again): once it shows,
// a tick identifies it and publishes its kind.
TEST_F(CascadedSwitch, ADeviceStartUpCouldNotSeeYetIsIdentifiedLater) {
    SetPort(2, 1, 0x25);
    HidingHost host(*Computer(1).backends().usbHost, 2);  // the cascaded switch's hub port 2: its port index 0
    CSwitchApp& a = StartBehind(host, {"1", "2", "1,4"});
    ASSERT_TRUE(started);
    EXPECT_EQ(DeviceValue(0, 1), 0u);
    host.hiding = false;
    Tick();
    EXPECT_EQ(DeviceValue(0, 1), 0x03u) << "the keyboard's kind published";
    EXPECT_EQ(a.document()->hubBox.ports[0].pictureKey, "BKeyboard");
}

TEST_F(CascadedSwitch, APathThatCannotBeFollowedFindsNoSwitch) {
    struct Case {
        const char* name;
        std::uint32_t topValue;
        QStringList arguments;
    };
    const Case cases[] = {
        {"the switch's port has no owner", 0x05, {"1", "2", "1,4"}},
        {"no switch on that port", 0x25, {"1", "2", "1,3"}},
        {"a level further than there are switches", 0x25, {"2", "2", "1,4,2,2"}},
        {"a path of commas only", 0x25, {"1", "2", ",,"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPort(2, 1, c.topValue);
        CSwitchApp& a = StartOn(1, c.arguments);
        ASSERT_TRUE(started);
        EXPECT_EQ(a.mainFrame()->switchAttached, nullptr);
        EXPECT_EQ(a.switchBusy, 0);
        a.ExitInstance();
        app.reset();
    }
}

TEST_F(SwitchAccess, ConnectedFlagsFollowTheMask) {
    CSwitchApp& a = StartOn(1);
    const struct {
        std::int32_t mask;
        int expected[4];
    } cases[] = {{0x0, {0, 0, 0, 0}}, {0x5, {1, 0, 1, 0}}, {0xA, {0, 1, 0, 1}}, {0xF, {1, 1, 1, 1}}};
    for (const auto& c : cases) {
        a.UpdateConnectedPCs(c.mask, 0);
        for (int pc = 0; pc < 4; ++pc) EXPECT_EQ(a.document()->pcs[pc].connected, c.expected[pc]) << c.mask << " " << pc;
    }
}

}  // namespace

namespace {

// Each instance talks to its own computer's backends; the process's stay as they were.
TEST_F(SwitchAccess, SeveralComputersInOneProcessEachUseTheirOwnBackends) {
    Plug("1", "scanner");
    const zp::Backends before = zp::CurrentBackends();
    CSwitchApp& one = StartOn(1);
    CSwitchApp& three = StartOn(3);
    EXPECT_EQ(zp::CurrentBackends().usbHost, before.usbHost);
    EXPECT_EQ(one.pcPortNo, 1);
    EXPECT_EQ(three.pcPortNo, 3);
    EXPECT_EQ(one.localPC, 1);
    EXPECT_EQ(three.localPC, 3);
    EXPECT_EQ(one.document()->pcs[0].name, "HOST PC");
    EXPECT_EQ(three.document()->pcs[2].name, "HOST PC");
    // Computer 1 sees the scanner and identified it; computer 3 shows what it published.
    EXPECT_EQ(one.document()->hubBox.ports[0].statusCode, PortDevice);
    EXPECT_EQ(three.document()->hubBox.ports[0].kind, 7);
    EXPECT_EQ(three.document()->hubBox.ports[0].statusCode, 0);
    {
        auto scope = three.EnterBackends();
        EXPECT_EQ(zp::CurrentBackends().usbHost, three.backends.usbHost);
        EXPECT_EQ(zp::CurrentBackends().spooler, three.backends.spooler);
    }
    EXPECT_EQ(zp::CurrentBackends().usbHost, before.usbHost);
}

}  // namespace
