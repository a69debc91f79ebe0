// The computers' connected flags from the switch's connected mask.
#include "app/CSwitchApp.h"
#include "model/CUSBDoc.h"
#include "platform/gdi/DeviceContext.h"
#include "view/CUSBView.h"

// The flags are cleared first, so a computer missing from mask ends up disconnected. Bit n stands
// for pcs[n]: mask 5 marks computers 0 and 2. Without a view, or with noRedraw set, the flags
// change but nothing is drawn.
void CSwitchApp::UpdateConnectedPCs(std::int32_t mask, std::int32_t noRedraw) {
    if (!document_) return;
    CUSBDoc& doc = *document_;
    for (CPCRecord& pc : doc.pcs) pc.connected = 0;
    CUSBView* view = activeView();
    auto mark = [&](zp::gdi::DeviceContext* dc) {
        for (std::int32_t pc = 3; pc >= 0; --pc) {
            if ((mask & (1 << pc)) == 0) continue;
            doc.pcs[pc].connected = 1;
            if (dc) doc.pcs[pc].DrawPC(*dc, view->drawInputs(), pc);
        }
    };
    if (view && noRedraw == 0) {
        view->DrawNow([&](zp::gdi::DeviceContext& dc) { mark(&dc); });
    } else {
        mark(nullptr);
    }
    if (view) view->HideDeviceTip();
}
