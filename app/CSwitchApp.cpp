#include "app/CSwitchApp.h"

#include <QApplication>

#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "app/CTrayIcon.h"
#include "model/CUSBDoc.h"
#include "platform/ui/SingleInstance.h"
#include "view/CUSBView.h"

namespace {

// The command line as one text, as the start hook splits it.
std::string JoinArguments(const QStringList& arguments) {
    std::string text;
    for (const QString& a : arguments) {
        if (!text.empty()) text += ' ';
        text += a.toLocal8Bit().toStdString();
    }
    return text;
}

}  // namespace

CSwitchApp::CSwitchApp(QStringList arguments, QObject* parent)
    : QObject(parent),
      messageBox(&zp::ui::QtMessageBox),
      launchProcess(&zp::ui::LaunchDetached),
      beep(&QApplication::beep),
      commandLine(JoinArguments(arguments)) {}

// The frame goes before the document its view draws.
CSwitchApp::~CSwitchApp() {
    // An app that never ran its exit hook still ends its spooler thread before anything goes.
    words_.appClosing = 1;
    spoolerThread_.Stop();
    mainFrame_.reset();
    document_.reset();
}

CUSBView* CSwitchApp::activeView() const { return mainFrame_ ? mainFrame_->activeView() : nullptr; }

std::int32_t CSwitchApp::ShowMessage(std::uint32_t stringId, std::uint32_t type) {
    return zp::ui::ShowMessage(messageBox, activeView(), stringId, type);
}

std::int32_t CSwitchApp::ShowMessage(std::uint32_t stringId, std::uint32_t type, const std::string& argument) {
    return zp::ui::ShowMessage(messageBox, activeView(), stringId, type, argument);
}

void CSwitchApp::OnAppAbout() {
    CAboutDlg about(mainFrame_.get());
    about.exec();
}
