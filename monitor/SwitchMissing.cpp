// A tick that finds no switch: the first one empties the picture and keeps the timer
// running so that the next tick can find the switch again; the second parks the timer
// until a device change or the monitor's wake.
// A cascaded instance closes its window instead.
#include <QMetaObject>

#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "res/strings/StringTable.h"

void CMainFrame::SwitchMissing() {
    if (notConnected != 0) {
        // Parked until a device change brings the switch back, or, should none come (no
        // event source, an event lost), until the monitor's own wake looks again.
        StopTimer();
        ArmMonitorWake();
        return;
    }
    CSwitchApp& app = *app_;
    if (app.hubLevel > 0) {
        // Posted, as WM_CLOSE is: the window closes once the tick has returned.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    setWindowTitle(QString::fromLocal8Bit(zp::res::LoadString(zp::res::kIdsAppName).c_str()));
    ResetModel();
    app.connectedMask = 0;
    app.passesMask = 0;
    InvalidateAll();

    maskChanged = 0;
    notConnected = 1;
    refreshTitle = 1;
    resyncPass = 1;
    claimRetry = 0;
    printerPortCount = 0;
    app.words().watcherEnabled = 0;
    if (defaultPrinterPortActive != 0) {
        UnmarkDefaultPrinter();
        defaultPrinterPortActive = 0;
        claimCount = 0;
    }
    defaultPrinterPort = -1;
    resyncRequested = 1;
}
