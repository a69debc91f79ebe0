// Left double click: a printer in the hub box becomes the default printer; a cascaded
// switch in this computer's own tile opens its window.
#include "view/CUSBView.h"

#include <QApplication>

#include <string_view>

#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "hubctl/ZellportHID.h"
#include "model/CUSBDoc.h"
#include "model/DeviceKind.h"
#include "monitor/SwitchActions.h"
#include "platform/ui/MessageBox.h"
#include "res/strings/StringTable.h"
#include "usbtopo/USBZellport.h"
#include "view/PictureKeys.h"
#include "view/GestureSwitchHandles.h"

using zp::view::IsPrinterKey;
using zp::view::IsHubKey;

namespace {

bool RunsTheWatcher(std::int32_t osFamily) { return osFamily == 30 || osFamily == 40; }

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

void CUSBView::OnLButtonDblClk(std::uint32_t, QPoint point) {
    if (doubleClickBusy != 0 || document_ == nullptr) return;
    CSwitchApp* app = mainFrame_ != nullptr ? mainFrame_->app() : nullptr;
    if (app == nullptr) return;
    doubleClickBusy = 1;
    int k = 0;
    int pc = 0;
    int slotIndex = 0;
    if (HitTestPort(point, k)) {
        const CPortRecord& port = document_->hubBox.ports[k];
        if (IsHubKey(port.pictureKey.view())) {
            // A cascaded switch is opened from the tile of the computer it is given to.
            if (port.state != 2 && port.statusCode == PortSwitchHub) {
                ShowMessage(zp::res::kIdsAssignToConnectedPc, zp::ui::kMessageInformation);
            }
        } else if (IsPrinterKey(port.pictureKey.view()) && port.state == 1 && mainFrame_->defaultPrinterPortActive == 0) {
            ClaimDefaultPrinter(k);
        }
    } else if (HitTestSlot(point, pc, slotIndex)) {
        WaitCursor wait;
        const CSlotRecord& slot = document_->pcs[pc].slots[slotIndex];
        const std::int32_t i = slot.portIndex;
        if (IsHubKey(slot.pictureKey.view()) && i >= 0 && i < 4 &&
            document_->hubBox.ports[i].statusCode == PortSwitchHub) {
            if (pc == app->localPort) {
                document_->OpenCascadeWindow(*app, i);
            } else {
                ShowMessage(zp::res::kIdsCannotExploreHub, zp::ui::kMessageInformation);
            }
        }
    }
    doubleClickBusy = 0;
}

void CUSBView::ClaimDefaultPrinter(std::int32_t k) {
    CSwitchApp* app = mainFrame_->app();
    ProcessWords& words = app->words();
    // This picture may not have caught up with the switch: another computer may have made
    // another printer the default, or given this one away, since it last looked. Then
    // nothing changes here; the next tick shows what the switch holds.
    {
        GestureSwitchHandles session(*app);
        HubFeatures values{};
        if (!session.IsOpen() || GetDEDOruFeatures(session.controller(), &values) != 1) return;
        std::int32_t other = -1;
        const auto choice = zp::switching::JudgeDefaultPrinter(values, k, other);
        if (choice == zp::switching::DefaultPrinterChoice::Allowed) {
            if (!zp::switching::WriteDefaultPrinter(session.controller(), values, k).sent) return;
        } else if (choice != zp::switching::DefaultPrinterChoice::AlreadyTheDefault) {
            return;
        }
    }
    // The watcher lets go of the old default printer. It is not waited for: the spooler
    // thread follows the new system default by itself, and the window never waits for it.
    words.watcherEnabled = 0;
    mainFrame_->MarkDefaultPrinter(k);
    mainFrame_->defaultPrinterPortActive = 1;
    words.watcherEnabled = 1;
    if (RunsTheWatcher(app->osFamily)) mainFrame_->StartPrintWatcher();
    mainFrame_->defaultPrinterPort = k;
    // This computer's shadow of the switch follows what it wrote: a withdrawal by another
    // computer before the next tick is then seen as the change it is.
    app->portKind[k] = KindDefaultPrinter;
    SetSystemDefaultPrinter(document_->hubBox.ports[k].deviceName);
    InvalidateAll();
}
