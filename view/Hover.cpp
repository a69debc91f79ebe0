// Movement without a drag: while a default USB printer is active, resting on it shows
// the tip box with its name.
#include "view/CUSBView.h"

#include <string>

#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "model/CUSBDoc.h"
#include "platform/gdi/DeviceContext.h"
#include "usbtopo/USBZellport.h"
#include "view/GestureSwitchHandles.h"
#include "model/DeviceKind.h"

void CUSBView::OnHover(QPoint point) {
    if (mainFrame_ == nullptr || document_ == nullptr || mainFrame_->defaultPrinterPortActive == 0) {
        if (tipShown != 0) HideDeviceTip();
        return;
    }
    int pc = 0;
    int slotIndex = 0;
    int k = 0;
    if (HitTestSlot(point, pc, slotIndex)) {
        CSlotRecord& slot = document_->pcs[pc].slots[slotIndex];
        if (document_->pcs[pc].connected == 0) {
            HideDeviceTip();
            tipArmed = 0;
            tipDefaultPrinter = 0;
        } else if (slot.state != 1 || slot.defaultPrinter == 0) {
            if (tipShown != 0) {
                HideDeviceTip();
                tipArmed = 0;
                tipDefaultPrinter = 0;
            }
        } else {
            ArmDefaultPrinterTip(document_->hubBox.ports[slotIndex], slotIndex);
            if (tipShown == 0) {
                DrawNow([&](zp::gdi::DeviceContext& dc) { ShowDeviceTip(dc, &slot, nullptr, false); });
                // Showing a two-line box disarms it on the way; the pointer is still on the
                // printer, so it stays wanted (else it would go again at once).
                tipArmed = 1;
            }
        }
    } else if (HitTestPort(point, k)) {
        CPortRecord& port = document_->hubBox.ports[k];
        if (port.state != 2 || port.defaultPrinter == 0) {
            tipArmed = 0;
            tipDefaultPrinter = 0;
        } else {
            ArmDefaultPrinterTip(port, k);
            if (tipShown == 0) {
                DrawNow([&](zp::gdi::DeviceContext& dc) { ShowDeviceTip(dc, nullptr, &port, false); });
                tipArmed = 1;
            }
        }
    } else {
        tipArmed = 0;
        tipDefaultPrinter = 0;
    }
    if (tipArmed == 0 && tipShown != 0) HideDeviceTip();
}

// The tip's text: the printer's model name when one is known, found from the switch when
// the record has none yet.
void CUSBView::ArmDefaultPrinterTip(CPortRecord& port, std::int32_t portIndex) {
    CSwitchApp* app = mainFrame_->app();
    if (port.deviceName.empty() && app != nullptr) {
        GestureSwitchHandles session(*app);
        if (session.hub() != nullptr) {
            std::int32_t status = portIndex + 2;
            std::int32_t type = 0;
            std::uint8_t classBytes[3] = {};
            char name[256] = {};
            if (zp::Handle device = GetZevirERovStatus(session.hub(), &status, &type, classBytes, name)) {
                zp::CloseHandle(device);
            }
            if (name[0] != '\0') {
                port.deviceName = std::string_view(name);
                SetSystemDefaultPrinter(port.deviceName);
            }
        }
    }
    const std::string_view name = port.deviceName.view();
    if (!name.empty() && name != kKinds[KindPrinter].displayName && name != kKinds[KindGeneric].displayName) {
        tipDefaultPrinter = 1;
        tipText = " " + std::string(name) + " ";
    } else {
        tipDefaultPrinter = 0;
        tipText = " Default USB Printer ";
    }
    tipArmed = 1;
}
