// One frame of the picture that follows the pointer during a drag: the client area as
// it was when the drag began, the device's picture over it, and its label below.
#include "view/CUSBView.h"

#include <algorithm>
#include <optional>
#include <string>

#include "model/CPortRecord.h"
#include "model/CSlotRecord.h"
#include "model/DeviceKind.h"
#include "platform/gdi/DeviceContext.h"
#include "view/ViewFonts.h"

namespace {

namespace gdi = zp::gdi;

constexpr gdi::ColorRef kPictureKey = gdi::Rgb(0, 255, 0);
constexpr gdi::ColorRef kLabelColour = gdi::Rgb(255, 255, 170);

// The device's own name, else the kind's label made from its picture key.
template <std::size_t N, std::size_t M>
std::string DragLabel(const zp::FixedString<N>& deviceName, const zp::FixedString<M>& pictureKey) {
    if (!deviceName.empty()) return deviceName.str();
    return KindDragLabel(pictureKey.view());
}

}  // namespace

void CUSBView::DrawDragFeedback(QPoint point) {
    const QPoint at = point - grabOffset;
    const std::int32_t w = dragSourceRect.right - dragSourceRect.left;
    const std::int32_t h = dragSourceRect.bottom - dragSourceRect.top;
    std::string label;
    if (dragPort != nullptr) {
        label = DragLabel(dragPort->deviceName, dragPort->pictureKey);
    } else if (dragSlot != nullptr) {
        label = DragLabel(dragSlot->deviceName, dragSlot->pictureKey);
    }
    const QPoint last = lastDragPoint;
    const std::int32_t screenWidth = inputs().screenWidth;

    DrawNow([&](gdi::DeviceContext& dc) {
        // Only the last frame's picture and label lie over the saved client area: putting
        // that part back is putting the whole area back.
        if (!last.isNull() && !dragBitmap.isNull() && !dragDrawn.empty()) {
            dc.BitBlt(dragDrawn.left, dragDrawn.top, dragDrawn.width(), dragDrawn.height(), dragBitmap,
                      dragDrawn.left, dragDrawn.top);
        }
        dragDrawn = Rect{};
        dc.UsePictureCache(&pictures_);
        if (const std::optional<gdi::Bitmap> picture = dc.LoadBitmap(dragPictureId)) {
            DrawTransparent(dc, *picture, at.x(), at.y(), w, h, kPictureKey);
            dragDrawn = Rect{at.x(), at.y(), at.x() + w, at.y() + h};
        }
        dc.UsePictureCache(nullptr);
        const gdi::Font oldFont = dc.SelectFont(zp::view::TipFont(screenWidth));
        const gdi::Size extent = dc.GetTextExtent(label);
        const std::int32_t overhang = (extent.cx - w) / 2;
        // The squares are square: the label sits just under the picture.
        const std::int32_t top = at.y() + w + 2;
        const Rect box{at.x() - overhang - 5, top, at.x() + w + overhang + 2, top + extent.cy};
        dc.FillRect(box, kLabelColour);
        const gdi::ColorRef oldBk = dc.SetBkColor(kLabelColour);
        dc.DrawText(label, box, gdi::text::kCentre);
        dc.SetBkColor(oldBk);
        dc.DrawFocusRect(box);
        dc.SelectFont(oldFont);
        dragDrawn = dragDrawn.empty() ? box
                                      : Rect{std::min(dragDrawn.left, box.left), std::min(dragDrawn.top, box.top),
                                             std::max(dragDrawn.right, box.right), std::max(dragDrawn.bottom, box.bottom)};
    });
    lastDragPoint = point;
}
