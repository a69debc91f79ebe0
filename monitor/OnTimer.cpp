// The monitor tick: every two seconds the switch is found afresh, read once, and the
// model and the window are brought in step with it. The steps run in a fixed order.
#include <string>

#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "model/CUSBDoc.h"
#include "model/ComputerName.h"
#include "monitor/TickState.h"
#include "platform/Looks.h"
#include "res/strings/StringTable.h"
#include "view/CUSBView.h"

void CMainFrame::OnTimer(std::int32_t timerId) {
    if (timerId != kMonitorTimerId || app_ == nullptr) return;
    CSwitchApp& app = *app_;
    const zp::ScopedBackends backends = app.EnterBackends();
    // The tick's questions are one piece of work: a backend that looks at a shared state
    // for every question answers them from one look.
    const zp::HeldLook look(zp::CurrentBackends().looks);
    ProcessWords& words = app.words();

    // A release that cannot be carried out is dropped on its third tick.
    if (releasePending != 0) {
        releaseTicks += 1;
        if (releaseTicks > 2) {
            releasePending = 0;
            releaseTicks = 0;
        }
    }
    if (app.switchBusy != 0) return;

    if (words.tipTicks < 5) {
        words.tipTicks += 1;
    } else {
        if (CUSBView* view = activeView()) view->HideDeviceTip();
        words.tipTicks = 0;
    }
    maskChanged = 0;

    zp::Handle hub = app.OpenSwitch();
    if (hub == nullptr) {
        SwitchMissing();
        return;
    }
    zp::Handle controller = app.OpenSwitchHID(hub);
    if (controller == nullptr) controller = app.OpenSwitchHID(hub);
    if (controller == nullptr) {
        // Silent: a device change or the interaction starts the timer again, and so does
        // the monitor itself after a while if neither comes.
        StopTimer();
        ArmMonitorWake();
        zp::CloseHandle(hub);
        return;
    }
    TickState tick(hub, controller);

    if (notConnected != 0) InvalidateAll();
    // The switch answers, but the device-change handling has not admitted it yet; it
    // looks again after a while, in case the event that would have admitted it is gone.
    if (switchPresent == nullptr) {
        ArmMonitorWake();
        return;
    }

    // The zeros a failed read leaves would read as every device gone, and the passes
    // would erase in the switch the kinds, owners and marks all computers share: the
    // tick acts on nothing it did not read, and the next one reads again.
    if (!tick.Read()) return;
    NoticeDevicesHere(tick);
    const std::int32_t b = tick.b();
    CUSBDoc& doc = *document();

    bool titleStepRan = false;
    if (app.hubLevel == 0 && refreshTitle != 0) {
        const std::string title = zp::res::LoadString(zp::res::kIdsTitlePcPort) + std::to_string(app.pcPortNo);
        RefreshPortDevices(controller, hub, tick.values);
        CheckDefaultPrinter(controller);
        setWindowTitle(QString::fromLocal8Bit(title.c_str()));
        NameHostPC(b);
        refreshTitle = 0;
        notConnected = 0;
        titleStepRan = true;
    }

    if (tick.M() != app.connectedMask) {
        maskChanged = 1;
        app.connectedMask = tick.M();
        app.UpdateConnectedPCs(tick.M(), 0);
        if (defaultPrinterPortActive != 0) MarkDefaultPrinter(defaultPrinterPort);
        InvalidateAll();
    }

    if (app.hubLevel == 0 && app.localPort != b) {
        app.localPort = b;
        // The frame of this computer's tile is drawn at once.
        if (CUSBView* view = activeView()) {
            view->DrawNow([&](zp::gdi::DeviceContext& dc) { doc.pcs[b].DrawPCFrame(dc); });
        }
    }
    if (tick.A(0) != 0 && app.localPC != b + 1) app.localPC = b + 1;

    // Give up this computer's ownerships now that the switch answers again.
    if (releasePending != 0) {
        for (std::int32_t i = 0; i < 4; ++i) {
            if (app.portPending[i] != app.localPC) continue;
            tick.WriteD(i, tick.D(i) & 0x1F);
            releasePending = 0;
        }
    }

    if (app.hubLevel > 0 && app.localPort != b) MarkHubUpstream(b);

    const bool newerFamily = app.osFamily == 30 || app.osFamily == 40;
    const auto watcherSignalled = [&] { return words.spoolState == 1 || words.spoolState == 2; };
    bool claimed = false;
    if (newerFamily && watcherSignalled()) claimed = ClaimForWaitingJob(controller, false);

    if (claimRetry == 1) {
        std::int32_t idx = -1;
        if (CountPrinterPorts(idx) != 0) {
            printerPortCount = 0;
            if (app.osFamily == 10 || app.osFamily == 20) {
                if (DefaultPrinterHasJobs() == 1) claimed = ClaimForWaitingJob(controller, true) || claimed;
            } else if (watcherSignalled()) {
                claimed = ClaimForWaitingJob(controller, false) || claimed;
            }
        }
    }
    // A claim switched the printer's port here: the passes look at the port as it is now.
    // Another computer waiting for the same printer may take it back before this one's
    // next tick, and a device swapped in for the printer would then never be seen here.
    if (claimed && !tick.Read()) return;

    if (resyncRequested != 0) {
        // The title step's refresh and default-printer check wrote to the switch: the
        // resync fills and places from what it holds now, not from what it held before
        // (a default-printer mark just withdrawn would come back).
        if (titleStepRan && !tick.Read()) return;
        // Cleared first: a write the resync itself cannot make asks for the next one.
        resyncRequested = 0;
        RefreshPortDevices(controller, hub, tick.values);
        RefreshPortPlacement(controller, tick.values);
    }

    // The probe: a switch that takes no write gets no passes this tick.
    if (SetDEDOruFeatures(controller, SwitchValues::ControlUsage(0), 0) == 0) return;

    // A computer that went away since the passes last ran leaves its owner on a port
    // pressed over before anybody followed: erased as at start-up, and the owner pass
    // brings the device back to the hub box. An owner written for a computer already gone
    // waits for a press, as it always did. Against the mask the passes last saw, not the
    // last one read: a tick that stopped early has taken the new mask already. Another
    // computer's owner on a port switched to one that is away goes too, whenever seen.
    const std::uint32_t erased = app.EraseOwnersGone(controller, tick.values, app.passesMask & ~tick.M() & 0x0F);
    app.passesMask = tick.M();
    for (std::int32_t i = 0; i < 4; ++i) {
        if ((erased & (1u << i)) != 0) app.portOwner[i] = -1;
    }

    PresencePass(tick);
    OwnerPass(tick);
    SelectionPass(tick);
    MarkPass(tick);
    if (tick.anyAttached != 0 && resyncPass != 0) resyncPass = 0;
    portsChanged = 0;
}

// A claim of the default printer's port for a job that waits, then the printer is
// brought back from work-offline; claimCount counts the claims in a row.
bool CMainFrame::ClaimForWaitingJob(zp::Handle controller, bool byJobCount) {
    if (ClaimPrinterPort(controller) == 1) {
        if (byJobCount) {
            ResumeDefaultPrinterEnum();
        } else {
            ResumeDefaultPrinter();
        }
        claimCount += 1;
        return true;
    }
    if (claimCount > 0) claimCount = 0;
    return false;
}

// The default name of this computer's tile becomes "HOST PC".
void CMainFrame::NameHostPC(std::int32_t b) {
    if (app_ == nullptr || b < 0 || b > 3) return;
    CUSBDoc& doc = *document();
    if (doc.pcs[b].name != DefaultComputerName(b + 1)) return;
    doc.pcs[b].name = kHostPCName;
    app_->savedNames[b] = kHostPCName;
}
