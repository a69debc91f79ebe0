// Asking the switch to connect the default printer's port to this computer, for a job
// that waits. Two reads narrow the window in which another computer starts printing.
#include "app/CMainFrame.h"
#include "hubctl/ZellportHID.h"
#include "model/CUSBDoc.h"
#include "model/SwitchValues.h"
#include "view/CUSBView.h"

std::int32_t CMainFrame::ClaimPrinterPort(zp::Handle controller) {
    const std::int32_t p = defaultPrinterPort;
    CUSBDoc* doc = document();
    if (p < 0 || p > 3 || !doc) return 0;
    const CPortRecord& printer = doc->hubBox.ports[p];

    HubFeatures values{};
    if (GetDEDOruFeatures(controller, &values) != 1) return 0;
    auto control = static_cast<std::int32_t>(values.entries[p].value);
    if (SwitchValues::SwitchedToThisComputer(control)) return 0;
    if (CUSBView::IsPrinterBusy(printer, control) == 1) {
        claimRetry = 1;
        return 0;
    }

    HubFeatures again{};
    const bool read = GetDEDOruFeatures(controller, &again) == 1;
    control = static_cast<std::int32_t>(again.entries[p].value);
    if (!read || SwitchValues::SwitchedToThisComputer(control) || CUSBView::IsPrinterBusy(printer, control) == 1) {
        claimRetry = 1;
        return 0;
    }
    const std::int32_t thisComputer =
        SwitchValues::ReaderUpstreamPort(static_cast<std::int32_t>(again.entries[0].value)) + 1;
    SetDEDOruFeatures(controller, SwitchValues::AssignUsage(p), thisComputer);
    claimRetry = 0;
    return 1;
}
