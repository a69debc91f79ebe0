// A computer tile: its rounded frame, its monitor (or hub) picture and its four slots.
#include "model/CPCRecord.h"

#include <optional>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "view/DrawInputs.h"
#include "view/ElementPictures.h"

namespace gdi = zp::gdi;

namespace {
constexpr gdi::ColorRef kFrameBlue = gdi::Rgb(35, 106, 168);
constexpr gdi::ColorRef kFrameGrey = gdi::Rgb(192, 192, 192);
}  // namespace

// Draws by layer: Frames gives the outline alone, Pictures the monitor or hub and the slots, All
// both, with the outline first so that the pictures lie over it.
void CPCRecord::DrawPC(gdi::DeviceContext& dc, const zp::view::DrawInputs& inputs, std::int32_t pcIndex) {
    const gdi::StretchMode oldMode = dc.SetStretchBltMode(gdi::StretchMode::Halftone);
    if (inputs.layer != zp::view::DrawLayer::Pictures) DrawPCFrame(dc);
    if (inputs.layer != zp::view::DrawLayer::Frames) {
        // A repaint elsewhere does not even look the picture up.
        if (dc.Reaches(pictureRect)) {
            // A picture that does not load is skipped and the slots are still drawn.
            if (const std::optional<gdi::Bitmap> picture = dc.LoadBitmap(zp::view::TilePicture(*this, pcIndex)))
                DrawKeyedBitmap(dc, *picture, gdi::kKeyGreen);
        }
        // The slots take the tile's connected value because their picture depends on it: at 0 each
        // shows the grey slot, whatever its state.
        for (std::int32_t j = 0; j < 4; ++j) slots[j].DrawSlot(dc, inputs, connected, pcIndex, j);
    }
    dc.SetStretchBltMode(oldMode);
}

// The old pen is put back after the outline, so the caller's context keeps its own.
void CPCRecord::DrawPCFrame(gdi::DeviceContext& dc) {
    const gdi::Pen oldPen = dc.SelectPen(gdi::Pen::Solid(2, connected != 0 ? kFrameBlue : kFrameGrey));
    dc.RoundRect(frameRect, 30, 30);
    dc.SelectPen(oldPen);
}

bool CPCRecord::DrawKeyedBitmap(gdi::DeviceContext& dc, const gdi::Bitmap& bitmap, std::uint32_t keyColour) {
    return dc.DrawKeyedBitmap(bitmap, pictureRect, keyColour);
}
