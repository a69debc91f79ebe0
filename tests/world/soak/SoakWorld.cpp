/*
 * Plays a list of events to four programs that share one simulated switch. Apply notes the handle
 * count and the port values, makes the change, hands pending device changes to the windows as
 * messages, and lets CheckStep compare with the earlier figures. Settle then clears the faults,
 * runs quiet rounds and compares the windows with the switch. Timers, wakes and mouse messages are
 * called directly rather than waited for, so the order of calls is the order of the list. The
 * unplug marks and the round count carry over from step to step, so Run builds a new world for
 * each list.
 */
#include "tests/world/soak/SoakWorld.h"

#include <iostream>

#include <QPoint>
#include <QStringList>

#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "model/CUSBDoc.h"
#include "model/DeviceKind.h"
#include "monitor/WindowMessages.h"
#include "platform/Handle.h"
#include "platform/ui/MessageBox.h"
#include "sim/Firmware.h"
#include "sim/WorldEdits.h"
#include "tests/world/soak/SoakChecks.h"
#include "view/CUSBView.h"
#include "view/KeyState.h"

namespace soak {
namespace {

using zp::view::kMkLButton;
using zp::view::kMkRButton;

QPoint Centre(const Rect& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

std::string Port(int port) { return std::to_string(port); }

// A job prints until the soak says the jobs are done, so that the clock plays no part.
constexpr std::int64_t kPrintForever = std::int64_t{1} << 50;

}  // namespace

SoakWorld::SoakWorld() {
    Edit([](zp::sim::World& w, std::string&) {
        w.printMs = kPrintForever;
        return true;
    });
    // Counted before the simulated computers and programs exist. Settle wants the same number
    // again while programs may still be running, so a handle kept open between steps fails the
    // run.
    handlesAtStart_ = zp::OpenHandleCount();
    for (int pc = 1; pc <= 4; ++pc) {
        pcs_[pc - 1].sim = std::make_unique<zp::sim::SimComputer>(world_.path(), pc);
        StartProgram(pc);
    }
}

// The programs are closed here, while the simulated computers whose backends they use still exist;
// members are destroyed after this body.
SoakWorld::~SoakWorld() {
    for (int pc = 1; pc <= 4; ++pc) CloseProgram(pc);
}

// Does nothing if the program already runs, so a list with a doubled start stays valid.
void SoakWorld::StartProgram(int pc) {
    Computer& c = pcs_[pc - 1];
    if (c.app) return;
    c.sim->events().ChangePending();  // what happened while it was closed is no news
    c.app = std::make_unique<CSwitchApp>(QStringList{});
    CSwitchApp& app = *c.app;
    app.backends = c.sim->backends();
    // The soak plays the print-job watcher (spool events): its thread would make the
    // run depend on the clock.
    app.words().watcherRunning = 1;
    // Path and number together make the scope differ between the four programs in this process and
    // between worlds.
    app.instanceScope = "soak:" + world_.path() + ":" + std::to_string(pc);
    // The name depends on the computer alone, so a restarted program gets the same path as before
    // the close.
    app.iniPath = world_.folder() + "/Zellport-" + std::to_string(pc) + ".ini";
    // Captured by reference: the box reads the answer when it is asked, which Gesture has set just
    // before. The entry in pcs_ must therefore stay in place as long as its program lives.
    app.messageBox = [&c](QWidget*, const std::string&, const std::string&, std::uint32_t) { return c.answer; };
    app.launchProcess = [](const std::string&, const std::vector<std::string>&) { return true; };
    c.starts += 1;
    // When this fails the computer counts as not running, and later events for its program are
    // passed over. The start has been counted by then.
    if (!app.InitInstance()) {
        c.app.reset();
        return;
    }
    // Gesture aims at the rectangles of the layout, so it is worked out before the first one.
    if (CUSBView* view = app.activeView()) view->CalcLayout();
}

void SoakWorld::CloseProgram(int pc) {
    Computer& c = pcs_[pc - 1];
    if (!c.app) return;
    c.app->ExitInstance();
    c.app.reset();
}

// The outcome of the change is not passed on, so a change that reports an error does not by itself
// fail the step. Shrinking needs this, since it can take out a plug and leave the unplug that
// followed it.
template <class F>
void SoakWorld::Edit(F change) {
    world_.Edit([&](zp::sim::World& w, std::string& error) { return change(w, error); });
}

void SoakWorld::DeliverDeviceChanges() {
    for (int pc = 1; pc <= 4; ++pc) {
        Computer& c = pcs_[pc - 1];
        // The pending change is asked for before the program is, so the question is also put for a
        // computer whose program is closed.
        if (!c.sim->events().ChangePending() || !c.app) continue;
        CMainFrame& frame = *c.app->mainFrame();
        // These two families get one general message; the others get a removal followed by an
        // arrival, whichever of the two really happened.
        if (c.app->osFamily == 30 || c.app->osFamily == 40) {
            frame.WindowProc(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
        } else {
            frame.WindowProc(WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, 0);
            frame.WindowProc(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0);
        }
    }
}

std::array<std::uint32_t, 4> SoakWorld::DeviceValues() const {
    const zp::sim::World w = world_.Load();
    std::array<std::uint32_t, 4> values{};
    for (int i = 0; i < 4; ++i) values[i] = w.switches[0].ports[i].deviceValue;
    return values;
}

// Both earlier figures must have been taken before the step began. They are what tells a loss in
// this step from a state that was already there.
std::string SoakWorld::CheckStep(const std::string& step, std::size_t handlesBefore,
                                 const std::array<std::uint32_t, 4>& before) {
    if (zp::OpenHandleCount() != handlesBefore) {
        return step + ": " + std::to_string(zp::OpenHandleCount() - handlesBefore) + " handle(s) left open";
    }
    for (int pc = 1; pc <= 4; ++pc) {
        if (!Running(pc)) continue;
        const std::string broken = BrokenModelInvariant(*pcs_[pc - 1].app->document());
        if (!broken.empty()) return step + ": on computer " + std::to_string(pc) + ", " + broken;
    }
    const zp::sim::World w = world_.Load();
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t now = w.switches[0].ports[i].deviceValue;
        // A value going from 0x2C to 0x20 has lost its kind and kept owner 1. That is a failure
        // unless the port is marked as unplugged since its kind was last written anew.
        if ((before[i] & 0x0F) != 0 && (now & 0x0F) == 0 && !unplugged_[i]) {
            return step + ": port " + std::to_string(i + 1) + " lost its kind (" + std::to_string(before[i]) + " -> " +
                   std::to_string(now) + ") while its device stayed; " + SwitchText(w);
        }
        // A device swapped for one of another kind is a new device: the owner given to
        // the old one does not pass to it (a generic kind tells nothing, and a printer
        // made the default is the same printer).
        const std::uint32_t was = before[i] & 0x0F;
        const std::uint32_t is = now & 0x0F;
        const auto printer = [](std::uint32_t k) { return k == KindPrinter || k == KindDefaultPrinter; };
        const bool anotherKind = was != 0 && is != 0 && was != KindGeneric && is != KindGeneric && was != is &&
                                 !(printer(was) && printer(is));
        // Mask 0xE0 holds the owner bits. If both values give 0x40, owner 2 has passed to the new
        // device and the step fails; owner 0 on the new value is accepted.
        if (unplugged_[i] && anotherKind && (now & 0xE0) != 0 && (now & 0xE0) == (before[i] & 0xE0)) {
            return step + ": port " + std::to_string(i + 1) + " gave the old device's owner to the one swapped in (" +
                   std::to_string(before[i]) + " -> " + std::to_string(now) + "); " + SwitchText(w);
        }
        // A kind written anew belongs to the device that is there now.
        if ((before[i] & 0x0F) == 0 && (now & 0x0F) != 0) unplugged_[i] = false;
    }
    return {};
}

// A program whose timer has stopped gets no tick and adds none to the total. Both paths return an
// empty text, since the caller's CheckStep finds what a tick broke.
std::string SoakWorld::TickOne(int pc) {
    Computer& c = pcs_[pc - 1];
    if (!c.app || !c.app->mainFrame()->TimerRunning()) return {};
    c.app->mainFrame()->OnTimer(CMainFrame::kMonitorTimerId);
    ticks_ += 1;
    return {};
}

// Takes its own figures first, so that damage done by a wake is reported as the wake's and not as
// that of the round around it.
std::string SoakWorld::Wake() {
    const std::size_t handles = zp::OpenHandleCount();
    const std::array<std::uint32_t, 4> before = DeviceValues();
    for (int pc = 1; pc <= 4; ++pc) {
        Computer& c = pcs_[pc - 1];
        if (c.app && c.app->mainFrame()->MonitorWakeArmed()) c.app->mainFrame()->OnMonitorWake();
    }
    DeliverDeviceChanges();
    return CheckStep("the monitors' wake", handles, before);
}

std::string SoakWorld::Gesture(const Event& e) {
    Computer& c = pcs_[e.pc - 1];
    // A gesture on a closed program is passed over, so that a list stays playable when shrinking
    // takes out a start.
    if (!c.app) return {};
    CUSBView* view = c.app->activeView();
    if (view == nullptr) return "computer " + std::to_string(e.pc) + " has no view";
    const CUSBDoc& doc = *c.app->document();
    const int k = e.port - 1;
    // Set before the mouse messages, because a question is asked from within the drop.
    c.answer = e.yes ? zp::ui::kResultYes : zp::ui::kResultNo;
    switch (e.op) {
    case Op::Drag: {
        const QPoint from = e.fromTile == 0 ? Centre(doc.hubBox.ports[k].portRect)
                                            : Centre(doc.pcs[e.fromTile - 1].slots[k].slotRect);
        QPoint to;
        if (e.toTile == 0) {
            to = QPoint(doc.hubBox.boxRect.left + 3, doc.hubBox.boxRect.top + 3);
        } else {
            const Rect& f = doc.pcs[e.toTile - 1].frameRect;
            // A tile from left 100 to right 300 with top 40 gets the drop at (200, 45), just
            // inside its upper edge.
            to = QPoint((f.left + f.right) / 2, f.top + 5);
        }
        view->OnLButtonDown(kMkLButton, from);
        // The first move stays close to the press, so the drag begins at its source before it
        // jumps to the target.
        view->OnMouseMove(kMkLButton, from + QPoint(2, 2));
        view->OnMouseMove(kMkLButton, to);
        // The button flag is 0 because the left button is no longer down at its release.
        view->OnLButtonUp(0, to);
        break;
    }
    // The tile comes from toTile here, although nothing is dragged.
    case Op::RMark: view->OnRButtonDown(kMkRButton, Centre(doc.pcs[e.toTile - 1].slots[k].slotRect)); break;
    case Op::DblClick: {
        const QPoint at = Centre(doc.hubBox.ports[k].portRect);
        view->OnLButtonDown(kMkLButton, at);
        view->OnLButtonUp(0, at);
        // Windows sends the second press of a double click as this message in place of a
        // button-down, and a release still follows.
        view->OnLButtonDblClk(kMkLButton, at);
        view->OnLButtonUp(0, at);
        break;
    }
    default: break;
    }
    // The answer must not outlive the gesture it was given for.
    c.answer = 0;
    return {};
}

// A failure found while the event is carried out is returned as it is. Otherwise the pending
// messages go out first and the check comes last, so that what the windows do in reply belongs to
// the checked step.
std::string SoakWorld::Apply(const Event& e) {
    const std::size_t handles = zp::OpenHandleCount();
    const std::array<std::uint32_t, 4> before = DeviceValues();
    std::string failure;
    switch (e.op) {
    case Op::Tick:
        // A tick on one computer leaves the round count alone and so brings no wake nearer.
        if (e.pc != 0) {
            failure = TickOne(e.pc);
            break;
        }
        for (int pc = 1; pc <= 4 && failure.empty(); ++pc) {
            // Each tick is checked on its own: a kind lost in one is not hidden by the next.
            const std::size_t h = zp::OpenHandleCount();
            const std::array<std::uint32_t, 4> b = DeviceValues();
            failure = TickOne(pc);
            DeliverDeviceChanges();
            if (failure.empty()) failure = CheckStep("tick on computer " + std::to_string(pc), h, b);
        }
        // A round is one timer period: a monitor that parked itself wakes when its
        // single-shot wake timer would.
        if (failure.empty() && ++rounds_ % static_cast<std::uint64_t>(RoundsPerWake()) == 0) failure = Wake();
        break;
    case Op::Drag:
    case Op::RMark:
    case Op::DblClick: failure = Gesture(e); break;
    case Op::Plug:
        Edit([&](zp::sim::World& w, std::string& error) { return zp::sim::PlugDevice(w, Port(e.port), e.preset, error); });
        break;
    case Op::Unplug: {
        // Read before the change, since the port is empty afterwards. Marking a port that had no
        // device would excuse a kind lost later for another reason.
        const bool was = world_.Load().switches[0].ports[e.port - 1].attached();
        Edit([&](zp::sim::World& w, std::string& error) { return zp::sim::UnplugDevice(w, Port(e.port), error); });
        if (was) unplugged_[e.port - 1] = true;
        break;
    }
    case Op::Switch:
        Edit([&](zp::sim::World& w, std::string& error) { return zp::sim::SwitchPortTo(w, Port(e.port), e.pc, error); });
        break;
    case Op::Cable: Edit([&](zp::sim::World& w, std::string& error) { return zp::sim::SetCable(w, e.pc, e.on, error); }); break;
    case Op::Power: Edit([&](zp::sim::World& w, std::string& error) { return zp::sim::SetPower(w, e.pc, e.on, error); }); break;
    case Op::Fault:
        Edit([&](zp::sim::World& w, std::string& error) {
            zp::sim::FaultChange f;
            f.kind = e.fault == FaultOn::Read ? zp::sim::FaultKind::Read
                     : e.fault == FaultOn::Write ? zp::sim::FaultKind::Write
                                                 : zp::sim::FaultKind::Open;
            f.mode = zp::sim::FaultChange::Mode::Next;
            f.next = static_cast<std::uint32_t>(e.count);
            return zp::sim::SetFault(w, 0, f, error);
        });
        break;
    case Op::Busy: Edit([&](zp::sim::World& w, std::string& error) { return zp::sim::SetBusy(w, Port(e.port), e.on, error); }); break;
    // The count stays 0 when the computer has no printer on that port or the job is not queued,
    // and then no message is sent. The message goes out after Edit has returned, so the window
    // does not react in the middle of the change.
    case Op::Print: {
        std::int32_t jobs = 0;
        Edit([&](zp::sim::World& w, std::string& error) {
            for (zp::sim::Printer& p : w.computer(e.pc)->printers) {
                if (p.switchPort != Port(e.port)) continue;
                if (!zp::sim::QueuePrintJob(w, e.pc, p.name, "soak", error)) return false;
                jobs = static_cast<std::int32_t>(p.jobs.size());
                return true;
            }
            return false;
        });
        // The spooler tells the windows how many jobs are left.
        if (jobs > 0 && Running(e.pc)) pcs_[e.pc - 1].app->mainFrame()->WindowProc(WM_SPOOLERSTATUS, 0, jobs);
        break;
    }
    // Takes the place of the clock: print time is set too long for a job to end by itself, so
    // queues and printing flags are cleared by hand.
    case Op::JobsDone:
        Edit([](zp::sim::World& w, std::string&) {
            for (zp::sim::Computer& computer : w.computers) {
                for (zp::sim::Printer& p : computer.printers) p.jobs.clear();
            }
            for (zp::sim::DownstreamPort& p : w.switches[0].ports) p.printing = false;
            return true;
        });
        break;
    case Op::Spool:
        // The state is written straight into the program's words, where the watcher that
        // StartProgram keeps from running would otherwise report it.
        if (Running(e.pc)) pcs_[e.pc - 1].app->words().spoolState = e.count;
        break;
    case Op::Close: CloseProgram(e.pc); break;
    case Op::Start: StartProgram(e.pc); break;
    }
    if (!failure.empty()) return failure;
    DeliverDeviceChanges();
    return CheckStep(ToText(e), handles, before);
}

std::string SoakWorld::Settle(int quietTicks) {
    // Faults still waiting would make calls fail in the quiet rounds, and a window could then lag
    // for a good reason.
    Edit([](zp::sim::World& w, std::string&) { return zp::sim::ClearFaults(w, 0); });
    for (int n = 0; n < quietTicks; ++n) {
        // A default Event is a tick with computer 0, a whole round, so wakes fall due here as
        // well.
        const std::string failure = Apply(Event{});
        if (!failure.empty()) return "while quiet: " + failure;
    }
    if (zp::OpenHandleCount() != handlesAtStart_) return "handles left open over the run";
    const zp::sim::World w = world_.Load();
    std::array<bool, 4> running{};
    for (int pc = 1; pc <= 4; ++pc) running[pc - 1] = Running(pc);
    // The switch comes first: the windows are compared with its values, and a wrong value would
    // otherwise be blamed on a window.
    std::string failure = WrongSwitchValue(w, running);
    for (int pc = 1; pc <= 4 && failure.empty(); ++pc) {
        if (!Running(pc) || !zp::sim::UpstreamLive(w, 0, pc - 1)) continue;
        failure = WrongPicture(pc, *pcs_[pc - 1].app, w);
        if (!failure.empty()) failure += "; it shows " + ModelText(*pcs_[pc - 1].app);
    }
    // FailureKind tells this failure from one found in a step by the leading word "after" and cuts
    // the text at the first semicolon, so the wording up to there matters to shrinking and what
    // follows is for the reader.
    if (!failure.empty()) return "after " + std::to_string(quietTicks) + " quiet ticks: " + failure + "; " + SwitchText(w);
    return {};
}

std::string SoakWorld::Describe() const {
    std::string text = SwitchText(world_.Load()) + "\n";
    for (int pc = 1; pc <= 4; ++pc) {
        if (Running(pc)) text += "  computer " + std::to_string(pc) + ": " + ModelText(*pcs_[pc - 1].app) + "\n";
    }
    return text;
}

// Whole rounds, rounded down: a wake of 10000 with a period of 3000 would give 3. The wake may not
// be shorter than the period, since Apply divides by this number.
int RoundsPerWake() { return CMainFrame::kMonitorWakeMs / CMainFrame::kMonitorTimerPeriodMs; }

// The step is the index of the failing event, or the length of the list when settling failed. The
// shrinking in the soak test cuts the list after that index.
Outcome Run(const std::vector<Event>& events, int quietTicks, bool trace) {
    SoakWorld world;
    for (std::size_t n = 0; n < events.size(); ++n) {
        std::string failure = world.Apply(events[n]);
        // Printed before the failure is looked at, so the trace also shows the state the failing
        // event left.
        if (trace) std::cout << ToText(events[n]) << "\n" << world.Describe() << std::flush;
        if (!failure.empty()) return Outcome{failure, static_cast<int>(n)};
    }
    std::string failure = world.Settle(quietTicks);
    if (!failure.empty()) return Outcome{failure, static_cast<int>(events.size())};
    return {};
}

}  // namespace soak
