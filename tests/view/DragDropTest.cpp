// The gestures on program instances of simulated computers: what the model shows and
// what is written to the switch, in order.
#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QThread>
#include <QTest>

#include <sstream>

#include "model/SwitchValues.h"
#include "platform/gdi/Bitmap.h"
#include "platform/ui/SingleInstance.h"
#include "tests/view/LaunchedWindows.h"
#include "tests/view/RecordedComputerFixture.h"
#include "usbtopo/USBZellport.h"

namespace {

// Sends mouse and key events to the view, then compares three things: the picture the model holds,
// the reports recorded on their way to the switch, and the port values read back. Each test starts
// computer 1 through the fixture, with extra devices plugged in first where it needs them. Most
// gestures go through one press, short move, long move and release. Computers and ports are
// indexed from 0 here, while the switch and the plugging calls count from 1, so Tile(2) is
// computer 3 and "4" is ports[3].
QPoint Centre(const Rect& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

// What the picture shows: every slot and port, its state and key.
std::string ModelPicture(const CUSBDoc& doc) {
    // Serves only to be compared with another such string, so the fields need no separators. Red
    // marks, owners and rectangles are left out; a test that cares about those has to check them
    // itself.
    std::ostringstream s;
    for (const CPCRecord& pc : doc.pcs) {
        for (const CSlotRecord& slot : pc.slots) s << slot.state << slot.pictureKey.view() << slot.portIndex << ' ';
        s << "| ";
    }
    for (const CPortRecord& port : doc.hubBox.ports) s << port.state << port.pictureKey.view() << ' ';
    return s.str();
}

// Adds to the recorded computer the gestures, the points to aim them at, and a message box that
// answers by itself, so no dialog can block a test.
class DragDrop : public RecordedComputerFixture {
protected:
    // setUp is handed on to the fixture's start. The message handler goes in afterwards, so a
    // question raised during the start itself does not reach messages.
    void StartComputerOne(const std::function<void()>& setUp = {}) {
        ASSERT_NO_FATAL_FAILURE(StartRecordedComputerOne(setUp));
        // Captures this and reads answer when a question is asked, so a test can change the answer
        // between two drags without installing the handler again.
        app->messageBox = [this](QWidget*, const std::string& text, const std::string& caption, std::uint32_t type) {
            messages.push_back({text, caption, type});
            return answer;
        };
    }
    // The short move of 2 pixels makes an armed press into a drag; the long one then carries the
    // picture to the target. The release repeats the target point because the drop is decided
    // there.
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QTest::mouseMove(view, from + QPoint(2, 2));
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    }
    // The points are read from the model's rectangles at the moment of the call, so they are
    // meaningful only once the computer has started and its picture is laid out.
    QPoint Port(int k) const { return Centre(doc->hubBox.ports[k].portRect); }
    QPoint Slot(int pc, int j) const { return Centre(doc->pcs[pc].slots[j].slotRect); }
    // A point 5 pixels below the top of the frame. A drop needs the tile, not a particular slot:
    // the device lands in the slot that has its port's index, as port 3 does in slots[3].
    QPoint Tile(int pc) const {
        const Rect& f = doc->pcs[pc].frameRect;
        return QPoint((f.left + f.right) / 2, f.top + 5);
    }
    QPoint HubBoxEdge() const {
        const Rect& b = doc->hubBox.boxRect;
        return QPoint(b.left + 3, b.top + 3);
    }
    // The drag state is back where a new drag starts from.
    void ExpectIdle() {
        // Uses EXPECT rather than ASSERT throughout, so one run reports every field that was left
        // over. The timer belongs here because a press that arms a drag stops it.
        EXPECT_EQ(view->dragArmed, 0);
        EXPECT_EQ(view->dragging, 0);
        EXPECT_EQ(view->dragMissed, 0);
        EXPECT_EQ(view->dragSlot, nullptr);
        EXPECT_EQ(view->dragPort, nullptr);
        EXPECT_EQ(view->dragSourcePC, -1);
        EXPECT_EQ(view->grabOffset, QPoint(0, 0));
        EXPECT_TRUE(app->mainFrame()->TimerRunning());
    }

    std::int32_t answer = zp::ui::kResultYes;  // to every question
};

TEST_F(DragDrop, FromTheHubBoxOntoComputerThreeThenBack) {
    StartComputerOne();
    // The rest relies on the scanner lying free in the hub box at port 0. State 1 there means
    // present and free to drag; it becomes 2 once a computer's tile shows the device.
    ASSERT_EQ(doc->hubBox.ports[0].state, 1) << ModelPicture(*doc);
    ASSERT_EQ(doc->hubBox.ports[0].pictureKey, "BScanner");

    QTest::mousePress(view, Qt::LeftButton, {}, Port(0));
    EXPECT_FALSE(app->mainFrame()->TimerRunning()) << "stopped from the press";
    QTest::mouseMove(view, Port(0) + QPoint(2, 2));
    EXPECT_EQ(view->dragging, 1);
    EXPECT_EQ(view->dragPort, &doc->hubBox.ports[0]);
    QTest::mouseMove(view, Tile(2));
    QTest::mouseRelease(view, Qt::LeftButton, {}, Tile(2));

    // The request carries the computer's number, the second report the port's new value. The owner
    // sits in the top three bits above the device's own low bits: 3 * 0x20 + 0x07 = 0x67.
    EXPECT_EQ(recorder->sent, (std::vector<SentReport>{{27, 3}, {26, 0x67}})) << "assign request, then the owner";
    EXPECT_EQ(SwitchedTo(0), 3);
    EXPECT_EQ(DeviceValue(0), 0x67u);
    EXPECT_EQ(doc->pcs[2].slots[0].state, 1);
    EXPECT_EQ(doc->pcs[2].slots[0].pictureKey, "BScanner");
    EXPECT_EQ(doc->hubBox.ports[0].state, 2);
    // The two arrays count differently: portSelectedPC holds the index 2, portPending the switch's
    // number 3, and both mean computer 3.
    EXPECT_EQ(app->portSelectedPC[0], 2);
    EXPECT_EQ(app->portPending[0], 3);
    ExpectIdle();

    // Back into the hub box: only the cleared owner; the port stays with computer 3.
    recorder->sent.clear();
    Drag(Slot(2, 0), HubBoxEdge());
    // 0x67 without its owner bits is 0x07. No request with 27 goes out, which is why SwitchedTo
    // still gives 3 afterwards.
    EXPECT_EQ(recorder->sent, (std::vector<SentReport>{{26, 0x07}}));
    EXPECT_EQ(SwitchedTo(0), 3);
    EXPECT_EQ(DeviceValue(0), 0x07u);
    EXPECT_EQ(doc->pcs[2].slots[0].state, 0);
    EXPECT_EQ(doc->hubBox.ports[0].state, 1);
    EXPECT_EQ(app->portOwner[0], 0);
    ExpectIdle();
}

TEST_F(DragDrop, DropsThatChangeNothingAndTheNextDragStartsClean) {
    StartComputerOne();
    // Gives the slot cases a source. Without a device in slots[0] of computer 2 no drag would
    // start and they would pass for the wrong reason.
    Drag(Port(0), Tile(1));  // the scanner now shows on computer 2
    ASSERT_EQ(doc->pcs[1].slots[0].state, 1);
    doc->pcs[3].connected = 0;  // computer 4 is not there
    struct Case {
        const char* what;
        QPoint from;
        QPoint to;
    };
    // The points are worked out once, before the loop. They stay right for every case because no
    // case may move anything.
    const Case cases[] = {
        {"a slot onto its own tile", Slot(1, 0), Tile(1)},
        {"a slot onto a computer that is not connected", Slot(1, 0), Tile(3)},
        {"a slot nowhere", Slot(1, 0), QPoint(2, 2)},
        {"a slot between the tiles", Slot(1, 0), QPoint(doc->pcs[1].frameRect.right + 2, Tile(1).y())},
        {"the hub box's port nowhere", Port(0), QPoint(2, 2)},
    };
    doc->hubBox.ports[1] = doc->hubBox.ports[0];
    doc->hubBox.ports[1].state = 1;
    doc->hubBox.ports[1].portIndex = 1;
    doc->hubBox.ports[1].portRect = doc->hubBox.ports[1].portRect;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder->sent.clear();
        // Taken anew for each case, so a case that did change something is reported under its own
        // name and does not fail the ones after it.
        const std::string before = ModelPicture(*doc);
        const std::uint32_t value = DeviceValue(0);
        Drag(c.from, c.to);
        EXPECT_TRUE(recorder->sent.empty());
        EXPECT_EQ(ModelPicture(*doc), before);
        EXPECT_EQ(DeviceValue(0), value);
        ExpectIdle();
    }
    // And a real drop still works after them.
    recorder->sent.clear();
    // Goes straight from computer 2 to computer 1 without a stop in the hub box. The new owner
    // replaces the old one in a single value: 0x47 becomes 0x27.
    Drag(Slot(1, 0), Tile(0));
    EXPECT_EQ(recorder->sent, (std::vector<SentReport>{{27, 1}, {26, 0x27}}));
    EXPECT_EQ(doc->pcs[0].slots[0].state, 1);
    ExpectIdle();
}

TEST_F(DragDrop, OnlyTheLeftButtonAloneDragsAndOnlyAListedPictureStarts) {
    StartComputerOne();
    QTest::mousePress(view, Qt::LeftButton, {}, Port(0));
    // Built by hand because QTest::mouseMove takes no modifiers. A move has no button of its own,
    // hence NoButton, and the held left button is given as the button state.
    QMouseEvent shifted(QEvent::MouseMove, QPointF(Port(0) + QPoint(3, 3)), QPointF(view->mapToGlobal(Port(0))),
                        Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(view, &shifted);
    EXPECT_EQ(view->dragging, 0) << "left and Shift do not drag";
    EXPECT_EQ(view->dragArmed, 1);
    // Still the same press: the move with Shift neither started the drag nor disarmed it, so the
    // first plain move starts it.
    QTest::mouseMove(view, Port(0) + QPoint(4, 4));
    EXPECT_EQ(view->dragging, 1);
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(2, 2));
    ExpectIdle();

    // Changes only the key in the model, to one with no picture in the list. The port still holds
    // a device and can still be pressed.
    doc->hubBox.ports[0].pictureKey = "BWeird";
    QTest::mousePress(view, Qt::LeftButton, {}, Port(0));
    QTest::mouseMove(view, Port(0) + QPoint(2, 2));
    EXPECT_EQ(view->dragging, 0) << "no picture, no drag";
    EXPECT_EQ(view->dragArmed, 1) << "a refused start stays armed";
    // Released over a tile that would accept a drop, so the empty list shows that no drag was
    // under way. The list was not cleared before, so it covers the first half of the test as well.
    QTest::mouseRelease(view, Qt::LeftButton, {}, Tile(2));
    EXPECT_TRUE(recorder->sent.empty());
    ExpectIdle();
}

TEST_F(DragDrop, PrintersWhileADefaultPrinterIsActive) {
    StartComputerOne();
    CMainFrame* frame = app->mainFrame();
    // Set directly on the frame while no port record is marked as default yet. That separates two
    // conditions: some default printer exists, and this port is the default printer.
    frame->defaultPrinterPortActive = 1;
    CPortRecord& other = doc->hubBox.ports[0];
    other.pictureKey = "BPrinter";
    QTest::mousePress(view, Qt::LeftButton, {}, Port(0));
    QTest::mouseMove(view, Port(0) + QPoint(2, 2));
    EXPECT_EQ(view->dragPictureId, zp::gdi::kBitmapDragPrinter);
    // Ends the drag before the release, so the release has nothing to drop and the next press
    // starts from an idle view.
    QTest::keyClick(view, Qt::Key_Escape);
    QTest::mouseRelease(view, Qt::LeftButton, {}, Port(0));

    // The default printer itself does not move.
    other.defaultPrinter = 1;
    QTest::mousePress(view, Qt::LeftButton, {}, Port(0));
    // The mark on the record refuses the press itself: nothing is armed and the timer is not
    // stopped, unlike the refused picture, which stays armed.
    EXPECT_EQ(view->dragArmed, 0);
    EXPECT_TRUE(frame->TimerRunning());
    QTest::mouseMove(view, Port(0) + QPoint(2, 2));
    EXPECT_EQ(view->dragging, 0);
    QTest::mouseRelease(view, Qt::LeftButton, {}, Tile(2));
    EXPECT_TRUE(recorder->sent.empty());
}

TEST_F(DragDrop, EscapeRestoresTheViewAndForgetsTheSource) {
    StartComputerOne();
    // grab() makes the widget paint, so the copy taken next is a finished picture and not whatever
    // the surface held before.
    view->grab();  // painted as it stands
    const QImage before = view->surface().copy();
    QTest::mousePress(view, Qt::LeftButton, {}, Port(0));
    QTest::mouseMove(view, Port(0) + QPoint(2, 2));
    QTest::mouseMove(view, Tile(2));
    // A second move on the tile means that an earlier frame has to be taken back as well before
    // the view can match the copy.
    QTest::mouseMove(view, Tile(2) + QPoint(4, 4));
    EXPECT_NE(view->surface(), before) << "the picture follows the pointer";
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(view->dragging, 0);
    EXPECT_EQ(view->dragArmed, 0);
    EXPECT_EQ(view->dragPort, nullptr);
    EXPECT_EQ(view->dragSourcePC, -1);
    EXPECT_TRUE(app->mainFrame()->TimerRunning());
    view->grab();
    EXPECT_EQ(view->surface(), before);
    // The pointer is over computer 3, a valid target. Were the source still remembered, this
    // release would drop the scanner there.
    QTest::mouseRelease(view, Qt::LeftButton, {}, Tile(2));
    EXPECT_TRUE(recorder->sent.empty());
    EXPECT_EQ(doc->hubBox.ports[0].state, 1);
}

// A drag from a tile draws its picture at the press point at once; the first movement
// takes that picture away with everything else the last frame drew.
TEST_F(DragDrop, FromATileTheFirstPictureLeavesWithTheFirstMove) {
    StartComputerOne();
    Drag(Port(0), Tile(0));  // the scanner now shows on this computer
    ASSERT_EQ(doc->pcs[0].slots[0].state, 1);
    view->grab();
    QTest::mousePress(view, Qt::LeftButton, {}, Slot(0, 0));
    QTest::mouseMove(view, Slot(0, 0) + QPoint(2, 2));
    QTest::mouseMove(view, Tile(2));
    QTest::mouseMove(view, Tile(2) + QPoint(40, 30));
    ASSERT_EQ(view->dragging, 1);
    // Copied because the next line overwrites the surface with the area saved for the drag.
    const QImage walked = view->surface().copy();
    // Builds the expected picture: the saved area in full, then a single frame at the pointer's
    // last position. If the walked view differs by one pixel, some earlier frame left a trace.
    view->surface() = view->dragBitmap.copy();
    view->lastDragPoint = QPoint(0, 0);
    view->DrawDragFeedback(Tile(2) + QPoint(40, 30));
    EXPECT_TRUE(walked == view->surface()) << "what the drag drew before is still on the view";
    QTest::keyClick(view, Qt::Key_Escape);
    QTest::mouseRelease(view, Qt::LeftButton, {}, Tile(2));
}

TEST_F(DragDrop, RightClickTwiceGivesTheMarkAndTakesItBack) {
    StartComputerOne();
    Drag(Port(0), Tile(0));
    // A reference into the model, so the checks below see each change made by the clicks without
    // looking the slot up again.
    CSlotRecord& slot = doc->pcs[0].slots[0];
    ASSERT_EQ(slot.state, 1);
    // 0x27 after the drag to computer 1. The mark is the bit 0x10, so the first click gives 0x37
    // and the second must return exactly 0x27, with owner and device bits untouched.
    const std::uint32_t start = DeviceValue(0);
    QTest::mouseClick(view, Qt::RightButton, {}, Slot(0, 0));
    EXPECT_EQ(DeviceValue(0), start | 0x10u);
    EXPECT_EQ(slot.pictureKey, "RScanner");
    EXPECT_EQ(slot.state, 2);
    EXPECT_EQ(slot.redMark, 1);
    EXPECT_EQ(app->portRedMark[0], 16);
    QTest::mouseClick(view, Qt::RightButton, {}, Slot(0, 0));
    EXPECT_EQ(DeviceValue(0), start);
    EXPECT_EQ(slot.pictureKey, "BScanner");
    EXPECT_EQ(slot.state, 1);
    EXPECT_EQ(slot.redMark, 0);
    EXPECT_EQ(app->portRedMark[0], 0);
    EXPECT_EQ(view->rightClickBusy, 0);

    // The default printer takes no mark.
    slot.pictureKey = "BPrinter";
    slot.defaultPrinter = 1;
    QTest::mouseClick(view, Qt::RightButton, {}, Slot(0, 0));
    EXPECT_EQ(DeviceValue(0), start);
    EXPECT_EQ(slot.pictureKey, "BPrinter");
    EXPECT_EQ(slot.state, 1);
}

TEST_F(DragDrop, ABusyPrinterStaysAndAScannerNeedsAYes) {
    Plug("2", "printer");
    Plug("3", "printer-inkjet");  // two printers: neither is made the default by itself
    // 0x29 is owner 1 * 0x20 plus the printer's 0x09, so the printer stands on computer 1's tile
    // from the start and no drag is needed to put it there.
    StartComputerOne([this] { SetPort(1, 1, 0x29); });  // the laser printer, given to computer 1
    ASSERT_EQ(doc->pcs[0].slots[1].pictureKey, "BPrinter") << ModelPicture(*doc);
    Edit([](zp::sim::World& w, std::string& e) { return zp::sim::SetBusy(w, "2", true, e); });
    // The answer is still yes here, and the printer stays all the same: the message tells the
    // user, it does not ask.
    Drag(Slot(0, 1), Tile(1));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "USB Printer is busy");
    EXPECT_EQ(messages[0].type, 0x10u);
    EXPECT_EQ(doc->pcs[0].slots[1].state, 1);
    EXPECT_TRUE(recorder->sent.empty());
    ExpectIdle();

    // The scanner, on computer 1's tile, asked about on its way to computer 2.
    Drag(Port(0), Tile(0));
    // Set only after the drag that brings the scanner to computer 1, so that a refusal cannot
    // spoil the preparation.
    answer = zp::ui::kResultNo;
    recorder->sent.clear();
    messages.clear();
    Drag(Slot(0, 0), Tile(1));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].type, 0x44u);
    EXPECT_NE(messages[0].text.find("scanner you are trying to shift is busy"), std::string::npos);
    EXPECT_TRUE(recorder->sent.empty());
    EXPECT_EQ(doc->pcs[0].slots[0].state, 1);
    answer = zp::ui::kResultYes;
    // The same drag as the refused one; only the answer differs. The owner goes from 1 to 2,
    // giving 2 * 0x20 + 0x07 = 0x47.
    Drag(Slot(0, 0), Tile(1));
    EXPECT_EQ(recorder->sent, (std::vector<SentReport>{{27, 2}, {26, 0x47}}));
    EXPECT_EQ(doc->pcs[1].slots[0].state, 1);
    EXPECT_EQ(doc->pcs[0].slots[0].state, 0);
    EXPECT_EQ(SwitchedTo(0), 2);
}

// The model moves first; when the switch cannot be told, nothing more is written and
// the monitor's next pass puts the picture back in line with the switch.
TEST_F(DragDrop, ASwitchThatCannotBeToldLeavesThePictureAsItWas) {
    StartComputerOne();
    // Arms one fault of the given kind for the next such operation only, so a later drag works
    // again without clearing anything.
    const auto failNext = [this](zp::sim::FaultKind kind) {
        Edit([kind](zp::sim::World& w, std::string& e) {
            zp::sim::FaultChange change;
            change.kind = kind;
            change.mode = zp::sim::FaultChange::Mode::Next;
            change.next = 1;
            return zp::sim::SetFault(w, 0, change, e);
        });
    };
    const std::string before = ModelPicture(*doc);
    failNext(zp::sim::FaultKind::Open);
    Drag(Port(0), Tile(0));
    EXPECT_TRUE(recorder->sent.empty());
    EXPECT_EQ(SwitchedTo(0), 1);
    EXPECT_EQ(DeviceValue(0), 0x07u) << "no owner recorded";
    EXPECT_EQ(ModelPicture(*doc), before) << "the device stays in the hub box";
    ExpectIdle();

    // Repeats the failed drag. It goes through now, which shows that the single fault was used up
    // and that the failure left nothing behind to block the next attempt.
    Drag(Port(0), Tile(0));
    ASSERT_EQ(DeviceValue(0), 0x27u);
    recorder->sent.clear();
    // Taken after the successful drop, so the picture expected after the failed write has the
    // scanner on computer 1 and not in the hub box.
    const std::string onComputerOne = ModelPicture(*doc);
    failNext(zp::sim::FaultKind::Write);  // the assign request
    Drag(Slot(0, 0), Tile(1));
    EXPECT_TRUE(recorder->sent.empty()) << "no owner for a port the switch did not connect";
    EXPECT_EQ(SwitchedTo(0), 1);
    EXPECT_EQ(DeviceValue(0), 0x27u);
    EXPECT_EQ(ModelPicture(*doc), onComputerOne) << "the device stays on computer 1";
    ExpectIdle();
}

// A switch behind port 4: from this computer's tile it opens its window; from the hub
// box, or from another computer's tile, it is explained instead.
TEST_F(DragDrop, DoubleClickOnACascadedSwitch) {
    Plug("4", "switch");
    StartComputerOne();
    ASSERT_EQ(app->localPort, 0);
    const CPortRecord& port = doc->hubBox.ports[3];
    ASSERT_EQ(port.statusCode, PortSwitchHub) << ModelPicture(*doc);
    ASSERT_EQ(port.state, 1);
    const auto doubleClick = [this](QPoint at) {
        QTest::mouseDClick(view, Qt::LeftButton, {}, at);
        QTest::mouseRelease(view, Qt::LeftButton, {}, at);  // QTest keeps the button down
    };

    doubleClick(Port(3));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Please assign the device to one of the connected PCs");
    EXPECT_EQ(messages[0].type, 0x40u);

    // Once the switch is assigned to this computer, the same double click that was explained
    // before opens a window. The message count stays at 1 to show that nothing was asked on the
    // way.
    Drag(Port(3), Tile(0));
    ASSERT_EQ(doc->pcs[0].slots[3].pictureKey, "BHub");
    doubleClick(Slot(0, 3));
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].arguments, (std::vector<std::string>{"1", std::to_string(app->pcPortNo), "1,5"}));
    EXPECT_EQ(messages.size(), 1u);

    // The launch count has to stay at 1 from here on: the device is the same, only the tile it is
    // on decides between a window and a message.
    Drag(Slot(0, 3), Tile(1));
    ASSERT_EQ(doc->pcs[1].slots[3].pictureKey, "BHub");
    doubleClick(Slot(1, 3));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, "Cannot explore other PC Hub devices");
    EXPECT_EQ(messages[1].type, 0x40u);
    EXPECT_EQ(launches.size(), 1u) << "nothing started for another computer's switch";
    EXPECT_EQ(view->doubleClickBusy, 0);
    ExpectIdle();
}

// The window for the switch behind port 4 is a real second program on the same world;
// the second double click brings it forward and starts nothing.
TEST_F(DragDrop, ASecondDoubleClickRaisesTheCascadeWindow) {
    Plug("4", "switch");
    StartComputerOne();
    Drag(Port(3), Tile(0));
    ASSERT_EQ(doc->pcs[0].slots[3].pictureKey, "BHub");
    // Ends the started program when the test body is left, also when an ASSERT returns early.
    LaunchedWindows windows;
    // Ignores the program path it is given and starts the built binary, but still records the
    // launch so that launches can be counted. The environment points the new process at this
    // test's simulated world.
    app->launchProcess = [&](const std::string&, const std::vector<std::string>& arguments) {
        launches.push_back({ZELLPORT_BINARY, arguments});
        return windows.Start(ZELLPORT_BINARY, arguments,
                             {{"ZELLPORT_SIM", QString::fromStdString(world.path())}, {"ZELLPORT_SIM_PC", "1"}});
    };
    const auto doubleClick = [this](QPoint at) {
        QTest::mouseDClick(view, Qt::LeftButton, {}, at);
        QTest::mouseRelease(view, Qt::LeftButton, {}, at);
    };
    doubleClick(Slot(0, 3));
    ASSERT_EQ(launches.size(), 1u);
    ASSERT_EQ(windows.pids.size(), 1u);
    // The name ends in the same "1,5" that is passed as the last launch argument, and the scope is
    // this app's, so both processes arrive at the same socket path.
    const QString socket = QString::fromStdString(
        zp::ui::SingleInstance::SocketPath(zp::ui::SingleInstance::Identity("Zellport1,5", app->instanceScope)));
    // Waits at most 200 * 25 ms = 5 s. Sleeping without handling events is fine since the window
    // comes up in another process. The second double click has to wait for this, as it finds the
    // running window through that socket.
    for (int i = 0; i < 200 && !QFileInfo::exists(socket); ++i) QThread::msleep(25);
    EXPECT_TRUE(QFileInfo::exists(socket)) << "the cascade window never came up";

    doubleClick(Slot(0, 3));
    EXPECT_EQ(launches.size(), 1u) << "no second process";
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(windows.Running(0)) << "the first cascade window still runs";
}

// A printer chosen by double click becomes the default; resting on it then shows its tip.
TEST_F(DragDrop, DoubleClickMakesAPrinterTheDefaultAndHoverShowsItsTip) {
    Plug("2", "printer");
    Plug("3", "printer-inkjet");
    StartComputerOne();
    CMainFrame* frame = app->mainFrame();
    ASSERT_EQ(frame->defaultPrinterPortActive, 0);
    ASSERT_EQ(doc->hubBox.ports[1].state, 1) << ModelPicture(*doc);
    QTest::mouseDClick(view, Qt::LeftButton, {}, Port(1));
    QTest::mouseRelease(view, Qt::LeftButton, {}, Port(1));
    // 12 is 0x0C, the printer's value once it is the default. It has no owner bits, and the loop
    // below finds the printer on all four tiles.
    EXPECT_EQ(DeviceValue(1), 12u);
    EXPECT_EQ(frame->defaultPrinterPortActive, 1);
    EXPECT_EQ(frame->defaultPrinterPort, 1);
    EXPECT_EQ(app->words().watcherEnabled, 1);
    EXPECT_EQ(doc->hubBox.ports[1].defaultPrinter, 1);
    for (int pc = 0; pc < 4; ++pc) EXPECT_EQ(doc->pcs[pc].slots[1].pictureKey, "BPrinter") << pc;

    const std::string name = doc->hubBox.ports[1].deviceName.str();
    // With an empty name the tip would be two spaces, and the text comparison below would prove
    // nothing.
    ASSERT_FALSE(name.empty());
    QTest::mouseMove(view, Slot(0, 1));
    EXPECT_EQ(view->tipShown, 1);
    EXPECT_EQ(view->tipArmed, 1);
    EXPECT_EQ(view->tipDefaultPrinter, 1);
    EXPECT_EQ(view->tipText.str(), " " + name + " ");
    // A paint while the pointer rests there keeps the box.
    view->grab();
    const Rect tip = view->tipRect;
    // A point 3 pixels inside the box's corner, where its yellow ground is expected and not the
    // text.
    EXPECT_EQ(view->surface().pixel(tip.left + 3, tip.top + 3), QColor(255, 255, 170).rgb());
    QTest::mouseMove(view, QPoint(2, 2));
    EXPECT_EQ(view->tipShown, 0);
}

// The picture may be a tick behind the switch: a printer another computer has given away
// or made the default meanwhile is left as the switch holds it, and this computer marks
// no default of its own.
TEST_F(DragDrop, ADoubleClickOnAStalePictureLeavesTheSwitchAlone) {
    struct Case {
        const char* name;
        std::uint32_t port2, port3;
    };
    // 0x49 is the printer's 0x09 with owner 2 (2 * 0x20). In the second case port 2 is free again,
    // and it is port 3's 0x0C that must stop the double click.
    const Case cases[] = {
        {"port 2's printer given to computer 2", 0x49, 0x09},
        {"port 3's printer made the default", 0x09, 0x0C},
    };
    Plug("2", "printer");
    Plug("3", "printer-inkjet");
    StartComputerOne();
    CMainFrame* frame = app->mainFrame();
    ASSERT_EQ(doc->hubBox.ports[1].state, 1) << ModelPicture(*doc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes both ports each time, so the second case does not inherit the owner from the
        // first. The values change behind the app's back, directly before the double click, while
        // its picture still shows the printer as free.
        SetPort(1, 1, c.port2);
        SetPort(2, 1, c.port3);
        QTest::mouseDClick(view, Qt::LeftButton, {}, Port(1));
        QTest::mouseRelease(view, Qt::LeftButton, {}, Port(1));
        EXPECT_EQ(DeviceValue(1), c.port2);
        EXPECT_EQ(DeviceValue(2), c.port3);
        // Checked besides the port values because this computer could mark a default in its own
        // state even though it wrote nothing to the switch.
        EXPECT_EQ(frame->defaultPrinterPortActive, 0);
        EXPECT_EQ(doc->hubBox.ports[1].defaultPrinter, 0);
    }
}

}  // namespace
