#include <QCoreApplication>

#include "app/CMainFrame.h"
#include "platform/ui/HelpOpener.h"

// The manual is found beside the program's own executable; without one nothing happens.
void CMainFrame::ShowHelpContents() {
    if (!app_) return;
    zp::ui::ShowManual(this, zp::ui::ManualContentsPage(QCoreApplication::applicationDirPath().toStdString()));
}

bool CMainFrame::OnHelpRequest() {
    ShowHelpContents();
    return true;
}
