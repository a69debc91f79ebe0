// The owner bits of the dragged item's port: recorded when a device is given to a
// computer, cleared when it is taken back into the hub box. The bytes come from the
// switch actions that zellportctl uses too.
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "hubctl/ZellportHID.h"
#include "model/CPortRecord.h"
#include "model/CSlotRecord.h"
#include "model/SwitchValues.h"
#include "monitor/SwitchActions.h"
#include "view/CUSBView.h"

namespace {

bool MarkWasDropped(const zp::switching::DeviceValueWrite& w) {
    return w.attempted && SwitchValues::HasRedMark(static_cast<std::int32_t>(w.before));
}

}  // namespace

std::int32_t CUSBView::RecordOwner(zp::Handle controller, std::int32_t pc) {
    using zp::switching::MarkOnGive;
    if (!controller) return 0;
    if (dragPort) {
        return zp::switching::RecordOwnerAfresh(controller, dragPort->portIndex, pc, MarkOnGive::Keep).sent ? 1 : 0;
    }
    if (dragSlot) {
        // A device handed on from a tile leaves its R mark behind.
        const zp::switching::DeviceValueWrite w =
            zp::switching::RecordOwnerAfresh(controller, dragSlot->portIndex, pc, MarkOnGive::Drop);
        if (MarkWasDropped(w)) dragSlot->redMark = 0;
        return w.sent ? 1 : 0;
    }
    return 0;
}

void CUSBView::ClearOwner() {
    const std::int32_t i = dragSlot ? dragSlot->portIndex : -1;
    CSwitchApp* app = mainFrame_ ? mainFrame_->app() : nullptr;
    if (!app) return;
    auto scope = app->EnterBackends();
    zp::Handle hub = app->OpenSwitch();
    if (!hub) return;
    zp::Handle controller = app->OpenSwitchHID(hub);
    if (!controller) {
        zp::CloseHandle(hub);
        return;
    }
    HubFeatures values{};
    if (GetDEDOruFeatures(controller, &values) == 1 &&
        MarkWasDropped(zp::switching::WriteReleased(controller, values, i)))
        dragSlot->redMark = 0;
    zp::CloseHandle(controller);
    zp::CloseHandle(hub);
}
