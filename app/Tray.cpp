// The tray icon's share of the application: whether it exists, the option that keeps
// the program running in it when the window is closed, and its quit.
#include <QApplication>
#include <QSystemTrayIcon>

#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "app/CTrayIcon.h"
#include "app/ConfigFolder.h"
#include "platform/profile/PrivateProfile.h"
#include "res/strings/StringTable.h"

namespace {

constexpr const char* kOptionsSection = "Options";
constexpr const char* kKeepRunningKey = "KeepRunning";

}  // namespace

void CSwitchApp::CreateTray(bool askDesktop) {
    // Only the top instance: a cascaded switch's window comes and goes with its switch.
    if (hubLevel != 0 || tray_ || (askDesktop && !QSystemTrayIcon::isSystemTrayAvailable())) return;
    tray_ = std::make_unique<CTrayIcon>(*this);
    tray_->Show();
}

void CSwitchApp::LoadKeepRunning() {
    char value[8] = {};
    const std::string path = iniPath.value_or(std::string());
    zp::GetPrivateProfileStringA(kOptionsSection, kKeepRunningKey, "0", value, sizeof value, path.c_str());
    keepRunning = std::string_view(value) == "1";
}

void CSwitchApp::SetKeepRunning(bool on) {
    keepRunning = on;
    const std::string path = iniPath.value_or(std::string());
    if (path.empty()) return;
    CreateMissingFoldersFor(path);
    if (zp::WritePrivateProfileStringA(kOptionsSection, kKeepRunningKey, on ? "1" : "0", path.c_str()) == 0)
        ShowMessage(zp::res::kIdsIniUpdateFailed, zp::ui::kMessageOk);
}

bool CSwitchApp::StaysInTray() const { return tray_ != nullptr && keepRunning && !quitting_; }

void CSwitchApp::Quit() {
    quitting_ = true;
    if (mainFrame_ && !mainFrame_->close()) return;
    // A window already hidden in the tray is no last window to close.
    QCoreApplication::quit();
}
