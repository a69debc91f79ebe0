// Brings the system's default printer back from working offline after a claim: handed
// to the spooler thread, which reads the printer and sets it waiting if it works offline.
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "monitor/SpoolerThread.h"

void CMainFrame::ResumeDefaultPrinter() {
    if (SpoolerThread* spooler = app_ ? app_->spooler() : nullptr) spooler->ResumeDefault();
}
