// The yellow device tip box under the default printer's square.
#include "view/CUSBView.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/CPortRecord.h"
#include "model/CSlotRecord.h"
#include "platform/gdi/DeviceContext.h"
#include "view/ViewFonts.h"

namespace {

namespace gdi = zp::gdi;

constexpr std::string_view kDefaultPrinterLine = " Default USB Printer ";
constexpr gdi::ColorRef kTipYellow = gdi::Rgb(255, 255, 170);

// A box that would leave the view on the left starts 10 pixels from its edge; one that
// would leave it on the right ends 5 pixels before it. The width is kept.
void ShiftIntoView(Rect& box, std::int32_t clientRight) {
    if (box.left <= 0) {
        box.right = box.right + std::abs(box.left) + 10;
        box.left = 10;
    } else if (box.right > clientRight) {
        box.left = box.left - (box.right - clientRight + 5);
        box.right = clientRight - 5;
    }
}

}  // namespace

void CUSBView::ShowDeviceTip(gdi::DeviceContext& dc, const CSlotRecord* slot, const CPortRecord* port,
                             bool redrawOnly) {
    const zp::view::ViewInputs in = inputs();
    const gdi::Font font = zp::view::TipFont(in.screenWidth);
    const gdi::Font oldFont = dc.SelectFont(font);

    if (!redrawOnly) {
        if (slot == nullptr && port == nullptr) {
            dc.SelectFont(oldFont);
            return;
        }
        const Rect& anchor = slot != nullptr ? slot->slotRect : port->portRect;
        const std::int32_t centre = (anchor.left + anchor.right) / 2;
        const std::int32_t base = anchor.bottom;
        const std::int32_t f = font.height;
        const std::int32_t clientRight = ClientRect().right;

        if (tipDefaultPrinter == 0) {
            const gdi::Size extent = dc.GetTextExtent(tipText.view());
            const std::int32_t w = extent.cx + 10;
            tipRect = Rect{centre - w / 2, base + f, centre + w / 2, base + f + extent.cy + 3};
            ShiftIntoView(tipRect, clientRight);
        } else {
            const gdi::Size first = dc.GetTextExtent(kDefaultPrinterLine);
            const std::int32_t w1 = first.cx + 10;
            const gdi::Size second = dc.GetTextExtent(tipText.view());
            // The model name is not padded: a wide one sets the width by itself.
            const std::int32_t w2 = std::max(second.cx, w1);
            const Rect box{std::min(centre - w1 / 2, centre - w2 / 2), base + f,
                           std::max(centre + w1 / 2, centre + w2 / 2), base + 2 * f + second.cy};

            // Removing the old box clears every tip field, tipArmed too; only the text and
            // the two-line flag are put back.
            const zp::FixedString<255> text = tipText;
            HideDeviceTip();
            tipText = text;
            tipDefaultPrinter = 1;

            tipRect = box;
            ShiftIntoView(tipRect, clientRight);
        }
    }

    const gdi::Brush oldBrush = dc.SelectBrush(gdi::Brush::Solid(gdi::Rgb(0, 0, 0)));
    dc.Rectangle(tipRect);
    dc.SelectBrush(oldBrush);

    Rect inner{tipRect.left + 1, tipRect.top + 1, tipRect.right - 1, tipRect.bottom - 1};
    dc.FillRect(inner, kTipYellow);
    const gdi::ColorRef oldBackground = dc.SetBkColor(kTipYellow);

    if (tipDefaultPrinter != 0) {
        const std::int32_t middle = inner.top + (inner.bottom - inner.top) / 2;
        dc.DrawText(kDefaultPrinterLine, gdi::Rect{inner.left, inner.top, inner.right, middle},
                    gdi::text::kCentre | gdi::text::kTop);
        dc.DrawText(tipText.view(), gdi::Rect{inner.left, middle, inner.right, inner.bottom},
                    gdi::text::kCentre | gdi::text::kTop | gdi::text::kSingleLine);
    } else {
        dc.DrawText(tipText.view(), inner,
                    gdi::text::kCentre | gdi::text::kTop | gdi::text::kSingleLine);
    }
    tipShown = 1;

    dc.SetBkColor(oldBackground);
    dc.SelectFont(oldFont);
}

void CUSBView::HideDeviceTip() {
    InvalidateRect(tipRect);
    tipRect = Rect{};
    tipText = "";
    tipArmed = 0;
    tipDefaultPrinter = 0;
    tipShown = 0;
}
