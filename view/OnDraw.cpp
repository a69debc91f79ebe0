// The paint: white background, footer, names, the switch, the not-connected message
// and the tip box. What did not change since the last paint is taken from the view's
// frame layer and picture cache.
#include "view/CUSBView.h"

#include <cstdint>
#include <string>

#include "model/CUSBDoc.h"
#include "platform/gdi/DeviceContext.h"
#include "view/CNameEdit.h"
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

// White ground, footer, names and the switch's layer of elements.
void CUSBView::DrawGround(gdi::DeviceContext& dc, const zp::view::ViewInputs& in, zp::view::DrawLayer layer) {
    const Rect client = ClientRect();
    dc.FillRect(client, kWhite);
    dc.SetBkColor(kWhite);
    if (document_ == nullptr) return;

    const std::string footer = LoadText(zp::res::kIdsBlank);
    const std::int32_t below = client.bottom - document_->hubBox.boxRect.bottom;
    const Rect footerRect{client.left, client.bottom - Trunc(0.75 * below), client.right,
                          client.bottom - Trunc(0.25 * below)};
    dc.DrawText(footer, footerRect, gdi::text::kCentre);

    if (in.notConnected == 0) {
        for (const CPCRecord& pc : document_->pcs) {
            dc.SetBkColor(kWhite);
            dc.DrawText(pc.name.view(), NameLabelRect(pc.frameRect), gdi::text::kCentre | gdi::text::kTop);
        }
    }

    zp::view::DrawInputs elements = drawInputs();
    elements.layer = layer;
    document_->DrawSwitch(dc, elements);
}

void CUSBView::OnDraw(gdi::DeviceContext& dc) {
    const zp::view::ViewInputs in = inputs();
    const Rect client = ClientRect();
    const std::int32_t width = client.right - client.left;

    const gdi::StretchMode oldMode = dc.SetStretchBltMode(gdi::StretchMode::Halftone);
    const gdi::Font oldFont = dc.SelectFont(zp::view::ViewFont(in.screenWidth));

    if (reusePictures && document_ != nullptr) {
        // The same pixels as drawing everything in order: the outlines never reach into
        // a picture, so they can lie under all of them at once.
        const QImage& ground = frameLayer_.For(*document_, in, client, dc.scale(), [&](QImage& image) {
            gdi::DeviceContext layer(image);
            layer.SetStretchBltMode(gdi::StretchMode::Halftone);
            layer.SelectFont(zp::view::ViewFont(in.screenWidth));
            DrawGround(layer, in, zp::view::DrawLayer::Frames);
        });
        dc.BitBlt(client.left, client.top, client.width(), client.height(), ground, 0, 0);
        dc.SetBkColor(kWhite);
        dc.UsePictureCache(&pictures_);
        zp::view::DrawInputs elements = drawInputs();
        elements.layer = zp::view::DrawLayer::Pictures;
        document_->DrawSwitch(dc, elements);
        dc.UsePictureCache(nullptr);
    } else {
        DrawGround(dc, in, zp::view::DrawLayer::All);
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
