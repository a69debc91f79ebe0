// The mark pass: another computer set or removed the R mark of a port; the owning
// computer's slot shows it.
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "model/CUSBDoc.h"
#include "monitor/TickState.h"

void CMainFrame::MarkPass(TickState& tick) {
    CSwitchApp& app = *app_;
    CUSBDoc& doc = *document();
    for (std::int32_t i = 0; i < 4; ++i) {
        if (!SwitchValues::DeviceAttached(tick.A(i))) continue;
        const std::int32_t r = tick.D(i) & SwitchValues::kRedMarkBit;
        if (r == app.portRedMark[i]) continue;
        const std::int32_t o = SwitchValues::OwnerComputer(tick.D(i));
        if (o < 1 || o > 4) continue;
        for (CSlotRecord& slot : doc.pcs[o - 1].slots) {
            if (slot.portIndex != i) continue;
            slot.pictureKey.setAt(0, r != 0 ? 'R' : 'B');
            slot.redMark = r != 0 ? 1 : 0;
            slot.state = r != 0 ? 2 : 1;
            app.portRedMark[i] = r;
            InvalidateRect(slot.slotRect);
        }
    }
}
