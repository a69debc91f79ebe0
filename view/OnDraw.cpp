// The paint: white background, footer, names, the switch, the not-connected message
// and the tip box, all drawn afresh every time.
#include "view/CUSBView.h"

#include <cstdint>
#include <string>

#include "model/CUSBDoc.h"
#include "platform/gdi/DeviceContext.h"
#include "res/strings/StringTable.h"
#include "view/ViewFonts.h"

namespace {

namespace gdi = zp::gdi;

constexpr gdi::ColorRef kWhite = gdi::Rgb(255, 255, 255);
constexpr std::size_t kStringBuffer = 255;

std::int32_t Trunc(double value) { return static_cast<std::int32_t>(value); }

std::string LoadText(std::uint32_t id) {
    char buffer[kStringBuffer] = {};
    zp::res::LoadString(id, buffer, sizeof buffer);
    return std::string(buffer);
}

// 104 pixels wide, centred over the frame, from 30 to 10 pixels above it.
Rect NameLabelRect(const Rect& frame) {
    const std::int32_t half = (frame.right - frame.left) / 2;
    return Rect{frame.left + half - 52, frame.top - 30, frame.right - half + 52, frame.top - 10};
}

}  // namespace

void CUSBView::OnDraw(gdi::DeviceContext& dc) {
    const zp::view::ViewInputs in = inputs();
    const Rect client = ClientRect();
    const std::int32_t width = client.right - client.left;

    const gdi::StretchMode oldMode = dc.SetStretchBltMode(gdi::StretchMode::Halftone);
    dc.FillRect(client, kWhite);
    dc.SetBkColor(kWhite);

    const std::string footer = LoadText(zp::res::kIdsBlank);
    const gdi::Font oldFont = dc.SelectFont(zp::view::ViewFont(in.screenWidth));

    if (document_ != nullptr) {
        const std::int32_t below = client.bottom - document_->hubBox.boxRect.bottom;
        const Rect footerRect{client.left, client.bottom - Trunc(0.75 * below), client.right,
                              client.bottom - Trunc(0.25 * below)};
        dc.DrawText(footer, footerRect, gdi::text::kCentre);

        if (in.notConnected == 0) {
            for (const CPCRecord& pc : document_->pcs) {
                dc.SetBkColor(kWhite);
                dc.DrawText(pc.name.view(), NameLabelRect(pc.frameRect),
                            gdi::text::kCentre | gdi::text::kTop);
            }
        }

        document_->DrawSwitch(dc, drawInputs());
    }

    if (in.notConnected != 0) {
        // Deleting a child in the middle of its parent's paint is not safe in Qt: the
        // box leaves the screen and the field now, the object at the next turn of the loop.
        if (renameEdit != nullptr) {
            renameEdit->hide();
            renameEdit.release()->deleteLater();
        }
        const std::string message = LoadText(zp::res::kIdsNotConnected);
        const gdi::Size extent = dc.GetTextExtent(message);
        dc.SetBkColor(kWhite);
        const Rect messageRect{Trunc(0.5 * width - 0.5 * extent.cx), 10, Trunc(0.5 * (width + extent.cx)),
                               extent.cy + 10};
        dc.DrawText(message, messageRect, gdi::text::kCentre);
    }

    if (in.defaultPrinterPortActive != 0) {
        if (tipArmed != 0) ShowDeviceTip(dc, nullptr, nullptr, true);
    } else if (tipArmed != 0 && tipShown != 0) {
        HideDeviceTip();
    }

    dc.SelectFont(oldFont);
    dc.SetStretchBltMode(oldMode);
}
