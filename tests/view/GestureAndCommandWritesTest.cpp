// A gesture in the window and the zellportctl command that stands for it send the same
// feature reports, in the same order: the bytes are pinned once, for both callers.
#include <QTest>

#include <functional>
#include <sstream>

#include "app/SimAppFixture.h"
#include "cli/CtlCommand.h"
#include "tests/view/RecordingHid.h"

namespace {

// Odd sums are cut to a whole pixel, and the point still lies inside a rectangle at least one
// pixel wide and high.
QPoint MiddleOf(const Rect& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

class GestureWrites;

// One row drives one run: plugs and prepare build the starting state, gesture and command are the
// two callers, and writes is what both must send.
struct GestureCase {
    const char* name;
    // A flat list read two at a time, so {"2", "printer", "3", "printer-inkjet"} plugs two
    // devices.
    std::vector<const char*> plugs;                // port, preset, ...
    // Runs before the recorder is installed, so its own reports stay out of the comparison;
    // nullptr when nothing needs preparing.
    std::function<void(GestureWrites&)> prepare;   // what the window did before
    std::function<void(GestureWrites&)> gesture;   // the gesture whose writes count
    std::vector<std::string> command;              // zellportctl's words for it
    std::vector<SentReport> writes;
};

void PrintTo(const GestureCase& c, std::ostream* os) { *os << c.name; }

class GestureWrites : public SimAppFixture, public ::testing::WithParamInterface<GestureCase> {
public:
    // The pointer moves in two steps, a short one away from the press and then one to the target,
    // so the view gets move events between press and release.
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QTest::mouseMove(view, from + QPoint(2, 2));
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    }
    void RightClick(QPoint at) { QTest::mouseClick(view, Qt::RightButton, {}, at); }
    void DoubleClick(QPoint at) {
        QTest::mouseDClick(view, Qt::LeftButton, {}, at);
        QTest::mouseRelease(view, Qt::LeftButton, {}, at);
    }
    QPoint Port(int k) const { return MiddleOf(doc->hubBox.ports[k].portRect); }
    QPoint Slot(int pc, int j) const { return MiddleOf(doc->pcs[pc].slots[j].slotRect); }
    // Five pixels below the frame's top edge, which is above the picture and the slots, so a drop
    // lands on the tile itself.
    QPoint Tile(int pc) const {
        const Rect& f = doc->pcs[pc].frameRect;
        return QPoint((f.left + f.right) / 2, f.top + 5);
    }
    // Three pixels in from the corner is inside the box but short of the port squares, so the drop
    // is on the box and on no port.
    QPoint HubBoxEdge() const { return QPoint(doc->hubBox.boxRect.left + 3, doc->hubBox.boxRect.top + 3); }

    struct PortValues {
        int switchedTo;
        std::uint32_t deviceValue;
        bool operator==(const PortValues&) const = default;
    };
    std::vector<PortValues> Ports() const {
        std::vector<PortValues> ports;
        for (int i = 0; i < 4; ++i) ports.push_back({SwitchedTo(i), DeviceValue(i)});
        return ports;
    }
    // Puts the switch back to what it held before the gesture, so that the command starts from the
    // same state.
    void Restore(const std::vector<PortValues>& ports) {
        for (int i = 0; i < 4; ++i) SetPort(i, ports[static_cast<std::size_t>(i)].switchedTo, ports[static_cast<std::size_t>(i)].deviceValue);
    }

    CUSBView* view = nullptr;
    CUSBDoc* doc = nullptr;
};

TEST_P(GestureWrites, TheCommandSendsWhatTheGestureSends) {
    const GestureCase& c = GetParam();
    for (std::size_t k = 0; k + 1 < c.plugs.size(); k += 2) Plug(c.plugs[k], c.plugs[k + 1]);
    StartOn(1);
    ASSERT_TRUE(started);
    // Answers Yes to whatever the window asks, so no gesture waits for a person.
    app->messageBox = [](QWidget*, const std::string&, const std::string&, std::uint32_t) {
        return zp::ui::kResultYes;
    };
    view = app->activeView();
    // The gesture points are taken from the document's rectangles, so the layout has to be
    // calculated before the first one is used.
    view->CalcLayout();
    doc = app->document();
    if (c.prepare) c.prepare(*this);
    const auto before = Ports();
    const std::size_t handles = zp::OpenHandleCount();

    RecordingHidAccess windowRecorder(Computer(1).backends().hidAccess);
    app->backends.hidAccess = &windowRecorder;
    c.gesture(*this);
    // The recorder is a local of this test, so the window gets its own access back before the
    // recorder goes away.
    app->backends.hidAccess = Computer(1).backends().hidAccess;
    EXPECT_EQ(windowRecorder.sent, c.writes) << "the gesture";
    const auto afterGesture = Ports();

    Restore(before);
    // The command works on a copy of the backends with its own recorder, and the window's set
    // stays as it was.
    zp::Backends backends = Computer(1).backends();
    RecordingHidAccess commandRecorder(backends.hidAccess);
    backends.hidAccess = &commandRecorder;
    std::ostringstream out, err;
    {
        zp::ScopedBackends installed(backends);
        EXPECT_EQ(zp::cli::RunCtlCommandLine(c.command, out, err), zp::cli::kCtlDone) << err.str();
    }
    EXPECT_EQ(commandRecorder.sent, c.writes) << "the command";
    EXPECT_EQ(Ports(), afterGesture) << "the switch holds the same after either";
    EXPECT_EQ(zp::OpenHandleCount(), handles);
}

// A scanner on port 1 (index 0) seen by computer 1's window, which has identified it (kind 7).
const std::vector<const char*> kScanner = {"1", "scanner"};
void GiveToTwo(GestureWrites& t) { t.Drag(t.Port(0), t.Tile(1)); }
void GiveToTwoMarked(GestureWrites& t) {
    GiveToTwo(t);
    t.RightClick(t.Slot(1, 0));
}

// In these rows report 27 carries the number of the receiving computer and goes out before report
// 26, the port's value. That value is the owner (0x40 for computer 2, 0x60 for computer 3), plus
// 0x10 for the mark, plus the kind 7. A marked scanner of computer 2 is thus 0x57, and moving it
// to computer 3 gives 0x67, not 0x77.
INSTANTIATE_TEST_SUITE_P(
    EveryGesture, GestureWrites,
    ::testing::Values(
        GestureCase{"FromTheHubBoxOntoThree", kScanner, nullptr,
                    [](GestureWrites& t) { t.Drag(t.Port(0), t.Tile(2)); },
                    {"assign", "1", "3"}, {{27, 3}, {26, 0x67}}},
        GestureCase{"FromTwosTileOntoThreeLeavesTheMark", kScanner, GiveToTwoMarked,
                    [](GestureWrites& t) { t.Drag(t.Slot(1, 0), t.Tile(2)); },
                    {"assign", "1", "3", "--json"}, {{27, 3}, {26, 0x67}}},
        GestureCase{"BackIntoTheHubBox", kScanner, GiveToTwoMarked,
                    [](GestureWrites& t) { t.Drag(t.Slot(1, 0), t.HubBoxEdge()); },
                    {"release", "1"}, {{26, 0x07}}},
        GestureCase{"MarkOn", kScanner, GiveToTwo, [](GestureWrites& t) { t.RightClick(t.Slot(1, 0)); },
                    {"mark", "1", "on"}, {{26, 0x57}}},
        GestureCase{"MarkOff", kScanner, GiveToTwoMarked, [](GestureWrites& t) { t.RightClick(t.Slot(1, 0)); },
                    {"mark", "1", "off"}, {{26, 0x47}}},
        GestureCase{"DefaultPrinterOfTwo", {"2", "printer", "3", "printer-inkjet"}, nullptr,
                    [](GestureWrites& t) { t.DoubleClick(t.Port(1)); },
                    {"default-printer", "2"}, {{42, 12}}}),
    [](const ::testing::TestParamInfo<GestureCase>& info) { return std::string(info.param.name); });

}  // namespace
