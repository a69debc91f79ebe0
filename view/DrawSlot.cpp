// One device square of a computer tile.
#include "model/CSlotRecord.h"

#include <optional>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "view/DrawInputs.h"
#include "view/ElementPictures.h"

namespace gdi = zp::gdi;

// The two index parameters are unused: the square depends only on its record, the inputs and
// whether its computer is connected. DrawPC passes them with every slot.
void CSlotRecord::DrawSlot(gdi::DeviceContext& dc, const zp::view::DrawInputs& inputs, std::int32_t connected,
                           std::int32_t /*pcIndex*/, std::int32_t /*slotIndex*/) {
    if (!dc.Reaches(slotRect)) return;  // a repaint elsewhere
    const gdi::StretchMode oldMode = dc.SetStretchBltMode(gdi::StretchMode::Halftone);
    // SlotPicture returns an id for every state, the empty port included, so an empty square is
    // painted too. Only a failed load leaves it untouched.
    if (const std::optional<gdi::Bitmap> picture =
            dc.LoadBitmap(zp::view::SlotPicture(*this, inputs, connected))) {
        DrawKeyedBitmap(dc, *picture, gdi::kKeyGreen);
    }
    dc.SetStretchBltMode(oldMode);
}

bool CSlotRecord::DrawKeyedBitmap(gdi::DeviceContext& dc, const gdi::Bitmap& bitmap, std::uint32_t keyColour) {
    return dc.DrawKeyedBitmap(bitmap, slotRect, keyColour);
}
