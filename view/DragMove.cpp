// Movement with the left button held: starting a drag from the item under the pointer,
// then the picture following it. Any other movement is hover.
#include "view/CUSBView.h"

#include <optional>
#include <string_view>

#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "hubctl/ZellportHID.h"
#include "model/CUSBDoc.h"
#include "model/SwitchValues.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/ui/MessageBox.h"
#include "res/strings/StringTable.h"
#include "view/KeyState.h"
#include "view/PictureKeys.h"
#include "view/PlacedImage.h"
#include "view/GestureSwitchHandles.h"
#include "model/DeviceKind.h"

using zp::view::IsPrinterKey;

namespace {

// Pure green marks the see-through part of the drag picture; DrawTransparent gets it as the key
// colour.
constexpr zp::gdi::ColorRef kDragPictureKey = zp::gdi::Rgb(0, 255, 0);

// The picture a dragged item shows: another printer while the default printer is active
// gets its own; otherwise the item's picture, if the list has one.
template <std::size_t N>
std::int32_t DragPicture(const CSwitchApp& app, const CMainFrame& frame, const zp::FixedString<N>& key,
                         std::int32_t defaultPrinterMark) {
    // Needs all three: the active flag, the blue printer key and no default mark on the item. A
    // blue printer with mark 1 falls through to the list lookup, where 0 means no picture and the
    // callers start no drag.
    if (frame.defaultPrinterPortActive != 0 && key.view() == BlueKey(KindPrinter) && defaultPrinterMark == 0) {
        return zp::gdi::kBitmapDragPrinter;
    }
    return app.FindPicture(key.view());
}


}  // namespace

// Each move goes one of three ways: hover, feedback for a drag already running, or an attempt to
// start one. The flags are compared for equality, so a left button held with any other flag set
// counts as hover.
void CUSBView::OnMouseMove(std::uint32_t flags, QPoint point) {
    if (flags != zp::view::kMkLButton || dragArmed == 0) {
        OnHover(point);
        return;
    }
    // An open rename box blocks a drag from starting or going on.
    if (renameEdit != nullptr) return;
    // The timer stays stopped while the drag lasts; OnLButtonUp restarts it whatever the outcome.
    StopMonitorTimer();
    if (dragging != 0) {
        DrawDragFeedback(point);
        return;
    }
    int pc = 0;
    int slot = 0;
    int port = 0;
    // Slots are tried before ports, and the hit test fills pc and slot for the start of the drag.
    if (HitTestSlot(point, pc, slot)) {
        StartSlotDrag(pc, slot, point);
    } else if (HitTestPort(point, port)) {
        StartPortDrag(port, point);
    } else {
        dragMissed = 1;
    }
}

// Prepares the drag state first and sets dragging only after the picture and the printer check
// have passed, so an early return leaves no drag under way.
void CUSBView::StartSlotDrag(std::int32_t pc, std::int32_t slotIndex, QPoint point) {
    CSwitchApp* app = mainFrame_ != nullptr ? mainFrame_->app() : nullptr;
    if (app == nullptr || document_ == nullptr) return;
    CSlotRecord& slot = document_->pcs[pc].slots[slotIndex];
    // The surface is copied before the drag picture is drawn on it, so the copy does not contain
    // that picture.
    zp::view::CopyPlaced(dragBitmap, surface(), zp::view::Placement::DragPicture);
    dragDrawn = Rect{};
    // OnLButtonUp compares the drop tile with this and does nothing when the slot comes back to
    // its own computer.
    dragSourcePC = pc;
    dragSourceRect = slot.slotRect;
    // Where inside the square the pointer took hold: a press at (130, 90) on a square whose corner
    // is (120, 80) gives (10, 10).
    grabOffset = point - QPoint(slot.slotRect.left, slot.slotRect.top);
    const std::int32_t picture = DragPicture(*app, *mainFrame_, slot.pictureKey, slot.defaultPrinter);
    if (picture == 0) return;

    // A printer in the middle of a job stays where it is.
    if (IsPrinterKey(slot.pictureKey.view())) {
        bool busy = false;
        {
            // The session lives only in this inner block, so it has ended before the message box
            // waits for the user.
            GestureSwitchHandles session(*app);
            HubFeatures values{};
            const std::int32_t i = slot.portIndex;
            // The index is checked before it reaches the four feature entries. With no open
            // session, or a read that does not return 1, busy stays false and the drag goes on.
            if (session.IsOpen() && i >= 0 && i < 4 && GetDEDOruFeatures(session.controller(), &values) == 1) {
                busy = SwitchValues::PrinterBusy(std::int32_t(values.entries[i].value));
            }
        }
        if (busy) {
            ShowMessage(zp::res::kIdsPrinterBusy, zp::ui::kMessageStop);
            RestartMonitorTimer();
            return;
        }
    }

    // With the mouse grabbed, the release reaches this view even when the pointer has left it;
    // OnLButtonUp lets go again.
    grabMouse();
    dragging = 1;
    // Points at the document's own record, not a copy, so the drop changes that record in place.
    // OnLButtonUp sets it back to null.
    dragSlot = &slot;
    dragPictureId = picture;
    // Pointer minus grab offset is the square's own corner here, (130, 90) - (10, 10) = (120, 80),
    // so the first picture lies exactly over its source.
    const QPoint at = point - grabOffset;
    if (const std::optional<zp::gdi::Bitmap> bitmap = zp::gdi::Bitmap::LoadResource(picture)) {
        DrawNow([&](zp::gdi::DeviceContext& dc) {
            DrawTransparent(dc, *bitmap, at.x(), at.y(), dragSourceRect.right - dragSourceRect.left,
                            dragSourceRect.bottom - dragSourceRect.top, kDragPictureKey);
        });
        dragDrawn = Rect{at.x(), at.y(), at.x() + dragSourceRect.right - dragSourceRect.left,
                         at.y() + dragSourceRect.bottom - dragSourceRect.top};
    }
    lastDragPoint = point;
}

// Differs from a slot drag in that it sets no source computer, asks the switch nothing and draws
// nothing itself; the next move goes to DrawDragFeedback.
void CUSBView::StartPortDrag(std::int32_t portIndex, QPoint point) {
    CSwitchApp* app = mainFrame_ != nullptr ? mainFrame_->app() : nullptr;
    if (app == nullptr || document_ == nullptr) return;
    CPortRecord& port = document_->hubBox.ports[portIndex];
    // Only a device that no computer holds leaves the hub box.
    if (port.state != 1) {
        RestartMonitorTimer();
        return;
    }
    zp::view::CopyPlaced(dragBitmap, surface(), zp::view::Placement::DragPicture);
    dragDrawn = Rect{};
    dragSourceRect = port.portRect;
    grabOffset = point - QPoint(port.portRect.left, port.portRect.top);
    const std::int32_t picture = DragPicture(*app, *mainFrame_, port.pictureKey, port.defaultPrinter);
    if (picture == 0) return;
    grabMouse();
    dragging = 1;
    dragPort = &port;
    dragPictureId = picture;
}
