// The default USB printer: one printer on the switch becomes it by itself; several
// withdraw it until the user chooses. Then a job that already waits is claimed for.
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "model/CUSBDoc.h"
#include "model/DeviceKind.h"
#include "view/CUSBView.h"

namespace {
constexpr bool IsOlderFamily(std::int32_t family) { return family == 10 || family == 20; }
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
    const std::int32_t n = printerPortCount;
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
            if (defaultPrinterPort >= 0) WritePortKind(controller, defaultPrinterPort, KindPrinter);
            defaultPrinterPortActive = 0;
            words.watcherEnabled = 0;
            claimCount = 0;
            UnmarkDefaultPrinter();
            defaultPrinterPort = -1;
            InvalidateAll();
        } else if (defaultPrinterPortActive == 0) {
            UnmarkDefaultPrinter();
            WritePortKind(controller, defaultPrinterPort, KindPrinter);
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
