// Making the default USB printer the system's default printer. The port record knows
// the device's name; the spooler's queue for it is the one whose driver names the
// device and whose port is a USB port. The spooler thread finds and sets it; the
// record keeps the device's name.
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "monitor/SpoolerThread.h"
#include "view/CUSBView.h"

std::int32_t CUSBView::SetSystemDefaultPrinter(const zp::FixedString<255>& text) {
    if (text.empty() || mainFrame_ == nullptr || mainFrame_->app() == nullptr) return 0;
    CSwitchApp& app = *mainFrame_->app();
    SpoolerThread* spooler = app.spooler();
    if (spooler == nullptr) return 0;
    spooler->MakeDefault(text.str(), app.osFamily);
    return 1;
}
