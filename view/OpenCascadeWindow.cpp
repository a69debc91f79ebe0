// The window for a switch behind a downstream port: brought forward when it runs, else
// started as a copy of this program one level deeper.
#include "model/CUSBDoc.h"

#include <QCoreApplication>

#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SingleInstance.h"
#include "res/strings/StringTable.h"
#include "view/CascadeLaunch.h"

void CUSBDoc::OpenCascadeWindow(CSwitchApp& app, std::int32_t portIndex) {
    const std::optional<zp::view::CascadeLaunch> launch =
        zp::view::BuildCascadeLaunch(app.hubLevel, app.pcPortNo, app.hubPath.view(), portIndex);
    if (launch &&
        zp::ui::SingleInstance::RaiseRunning(zp::ui::SingleInstance::Identity(launch->windowClass, app.instanceScope))) {
        return;
    }
    CMainFrame* frame = app.mainFrame();
    if (frame != nullptr) frame->StopTimer();
    // Our own program file, never one found in the current directory; the arguments go
    // as they are, without a shell.
    bool started = false;
    if (launch && app.launchProcess) {
        const std::string program = QCoreApplication::applicationFilePath().toLocal8Bit().toStdString();
        started = !program.empty() && app.launchProcess(program, launch->arguments);
    }
    if (!started) app.ShowMessage(zp::res::kIdsCreateProcessFailed, zp::ui::kMessageStop);
    if (frame != nullptr) frame->StartTimer();
}
