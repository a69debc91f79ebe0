// The default USB printer: one printer on the switch becomes it by itself; several
// withdraw it until the user chooses. Then a job that already waits is claimed for.
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "model/CUSBDoc.h"
#include "model/DeviceKind.h"
#include "hubctl/SwitchReading.h"
#include "hubctl/ZellportHID.h"
#include "model/SwitchValues.h"
#include "view/CUSBView.h"

namespace {
constexpr bool IsOlderFamily(std::int32_t family) { return family == 10 || family == 20; }

// Printers the switch holds (kind 9 or 12 on an attached port) that the picture does not
// show as printers yet: a port later in the same pass, or one published since this
// computer last looked. 0 when the switch cannot be read.
std::int32_t PrintersOnlyTheSwitchShows(zp::Handle controller, const CUSBDoc& doc) {
    HubFeatures values{};
    if (GetDEDOruFeatures(controller, &values) != 1) return 0;
    const SwitchReading reading(values);
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < 4; ++i) {
        const std::int32_t kind = SwitchValues::KindBits(reading.D(i));
        const auto& key = doc.hubBox.ports[i].pictureKey;
        if (SwitchValues::DeviceAttached(reading.A(i)) && (kind == KindPrinter || kind == KindDefaultPrinter) &&
            !IsKeyOfKind(key.view(), KindPrinter))
            ++count;
    }
    return count;
}
}  // namespace

void CMainFrame::CheckDefaultPrinter(zp::Handle controller) {
    CUSBDoc* doc = document();
    if (!app_ || !doc) return;
    ProcessWords& words = app_->words();

    std::int32_t idx = -1;
    if (CountPrinterPorts(idx) == 0) {
        defaultPrinterPortActive = 0;
        words.watcherEnabled = 0;
        UnmarkDefaultPrinter();
        defaultPrinterPort = -1;
        claimCount = 0;
        return;
    }
    // Two printers must never both be taken for the only one: what the switch already
    // says about ports this picture has not caught up with counts too.
    const std::int32_t n = printerPortCount + PrintersOnlyTheSwitchShows(controller, *doc);
    // The old default becomes a plain printer, in the switch and in this computer's shadow
    // of it: a later choice of the same printer is then seen as the change it is. Only a
    // mark the switch still holds is taken back: since this computer last looked, another
    // may have demoted the printer and given it an owner, which must stay.
    const auto demote = [&](std::int32_t port) {
        if (port < 0 || port > 3) return;
        app_->portKind[port] = KindPrinter;
        HubFeatures now{};
        if (GetDEDOruFeatures(controller, &now) != 1) {
            resyncRequested = 1;
            return;
        }
        if (SwitchReading(now).D(port) == SwitchValues::kDefaultPrinterValue) WritePortKind(controller, port, KindPrinter);
    };
    if (n == 1) {
        app_->printerCount = 1;
        printerPortCount = 0;
        defaultPrinterPortActive = 1;
        words.watcherEnabled = 1;
        if (app_->osFamily == 30 || app_->osFamily == 40) StartPrintWatcher();
        defaultPrinterPort = idx;
        MarkDefaultPrinter(idx);
        InvalidateAll();
        WritePortKind(controller, idx, KindDefaultPrinter);
        if (CUSBView* view = activeView()) view->SetSystemDefaultPrinter(doc->hubBox.ports[idx].deviceName);
    } else {
        if (n != app_->printerCount) {
            if (defaultPrinterPort >= 0) demote(defaultPrinterPort);
            defaultPrinterPortActive = 0;
            words.watcherEnabled = 0;
            claimCount = 0;
            UnmarkDefaultPrinter();
            defaultPrinterPort = -1;
            InvalidateAll();
        } else if (defaultPrinterPortActive == 0) {
            UnmarkDefaultPrinter();
            demote(defaultPrinterPort);
        }
        // A default the user chose among several survives while their number stays.
        app_->printerCount = n;
        printerPortCount = 0;
    }

    if (defaultPrinterPortActive == 0) return;
    if (IsOlderFamily(app_->osFamily)) {
        if (DefaultPrinterHasJobs() == 1) {
            if (ClaimPrinterPort(controller) == 1) {
                ResumeDefaultPrinterEnum();
                ++claimCount;
            } else if (claimCount > 0) {
                claimCount = 0;
            }
        }
        return;
    }
    StartPrintWatcher();
    const std::int32_t spool = words.spoolState;
    if (spool == 1 || spool == 2) {
        ClaimPrinterPort(controller);
        ++claimCount;
    } else if (claimCount > 0) {
        claimCount = 0;
    }
}

void CMainFrame::DefaultPrinterWithdrawn(std::int32_t port) {
    if (!app_ || defaultPrinterPortActive == 0 || defaultPrinterPort != port) return;
    defaultPrinterPortActive = 0;
    app_->words().watcherEnabled = 0;
    claimCount = 0;
    defaultPrinterPort = -1;
    // The marks go with the next check, which every caller makes at once.
}
