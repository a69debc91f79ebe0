#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "platform/ui/HelpOpener.h"

namespace {

constexpr const char* kHelpFileName = "USB Zellport.chm";

}  // namespace

// The help file is looked for in the current directory; a missing file does nothing.
void CMainFrame::ShowHelpContents() {
    if (app_) zp::ui::OpenHelpFile(app_->launchProcess, zp::ui::HelpFilePath(kHelpFileName));
}

bool CMainFrame::OnHelpRequest() {
    ShowHelpContents();
    return true;
}
