// The start and exit hooks.
#include <QApplication>

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "model/CUSBDoc.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SingleInstance.h"
#include "res/strings/StringTable.h"

namespace {

constexpr const char* kWindowClassPrefix = "Zellport";

}  // namespace

bool CSwitchApp::InitInstance() {
    auto scope = EnterBackends();
    // The framework's settings key and recent-file list hold nothing of the program's own,
    // so there is nothing to load for them here.
    int tokens = ParseCommandLine(commandLine);
    if (tokens == 0 || tokens == 3) ParsePortNoText();
    windowClass = std::string(kWindowClassPrefix) + hubPath.str();

    if (!RegisterInstance()) return false;
    if (!CreateFrames()) return false;

    BuildPictureList();
    FormIniPath();
    LoadNames(hubLevel);
    LoadKeepRunning();
    DetectOsFamily();
    ReadSwitchAtStartup();

    mainFrame_->update();
    mainFrame_->setWindowTitle(QString::fromLocal8Bit(BuildTitle().c_str()));
    mainFrame_->show();
    CreateTray();
    mainFrame_->StartTimer();
    return true;
}

int CSwitchApp::ExitInstance() {
    // The window has closed (appClosing is set): the spooler thread ends at once.
    words_.appClosing = 1;
    spoolerThread_.Stop();
    iniPath.reset();
    if (instance_) instance_->Release();
    return 0;
}

// One instance per window class: a second start raises the first and ends.
bool CSwitchApp::RegisterInstance() {
    instance_ = std::make_unique<zp::ui::SingleInstance>(
        zp::ui::SingleInstance::Identity(windowClass.str(), instanceScope));
    instance_->onRaise = [this] {
        CMainFrame* frame = mainFrame_.get();
        if (frame == nullptr) return;
        if (frame->isMinimized()) frame->showNormal();
        frame->show();
        frame->raise();
        frame->activateWindow();
        // Without this the frame would cover its own open dialog.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->raise();
            modal->activateWindow();
        }
    };
    switch (instance_->Claim()) {
        case zp::ui::SingleInstance::Outcome::First:
            return true;
        case zp::ui::SingleInstance::Outcome::RaisedOther:
            instance_.reset();
            return false;
        case zp::ui::SingleInstance::Outcome::Failed:
            break;
    }
    instance_.reset();
    ShowMessage(zp::res::kIdsClassRegistrationFailed, zp::ui::kMessageOk);
    return false;
}

bool CSwitchApp::CreateFrames() {
    document_ = std::make_unique<CUSBDoc>();
    mainFrame_ = std::make_unique<CMainFrame>(this);
    if (!mainFrame_->OnCreate(document_.get())) {
        mainFrame_.reset();
        document_.reset();
        return false;
    }
    mainFrame_->childFrame()->setWindowTitle(QString());
    return true;
}

// Opening the switch and the first reading. Without the switch start-up goes on: the
// model stays empty, the window opens and the monitor reports the missing switch.
void CSwitchApp::ReadSwitchAtStartup() {
    CMainFrame& frame = *mainFrame_;
    zp::Handle hub = OpenSwitch();
    frame.switchAttached = hub;
    // The monitor admits the switch that start-up found: without this its ticks would
    // wait for a device change before acting.
    frame.switchPresent = hub;
    if (!hub) return;
    if (zp::Handle controller = OpenSwitchHID(hub)) {
        FillModel(controller, hub);
        SyncPortState(controller);
        if (hubLevel > 0) MarkLocalHub(controller);

        std::int32_t index = -1;
        if (frame.CountPrinterPorts(index) == 1) {
            printerCount = frame.printerPortCount;
            const bool single = frame.printerPortCount == 1;
            // The check counts again; a count left standing would make one printer two.
            frame.printerPortCount = 0;
            if (single && document_->hubBox.ports[index].defaultPrinter == 0) frame.CheckDefaultPrinter(controller);
            frame.printerPortCount = 0;
        }
        zp::CloseHandle(controller);
    }
    zp::CloseHandle(hub);
}
