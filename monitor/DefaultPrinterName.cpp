// The system's default printer by name, as the spooler thread last read it (it reads
// it again when the default may have changed). Not known yet, or none: 0.
#include <string>

#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "monitor/SpoolerThread.h"

std::int32_t CMainFrame::GetDefaultPrinterName(zp::FixedString<256>& buffer) {
    SpoolerThread* spooler = app_ ? app_->spooler() : nullptr;
    const std::optional<std::string> name = spooler ? spooler->DefaultName() : std::nullopt;
    if (!name || name->empty()) return 0;
    buffer = *name;
    return 1;
}
