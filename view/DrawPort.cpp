// One port square of the hub box.
#include "model/CPortRecord.h"

#include <optional>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "view/DrawInputs.h"
#include "view/ElementPictures.h"

namespace gdi = zp::gdi;

// Stretches the picture chosen by PortPicture into portRect. The early return comes before the
// stretch mode is changed, so there is nothing to restore on that path.
void CPortRecord::DrawPort(gdi::DeviceContext& dc, const zp::view::DrawInputs& inputs) {
    if (!dc.Reaches(portRect)) return;  // a repaint elsewhere
    const gdi::StretchMode oldMode = dc.SetStretchBltMode(gdi::StretchMode::Halftone);
    // When no bitmap loads, the square is left as it was and the mode is still restored below.
    if (const std::optional<gdi::Bitmap> picture = dc.LoadBitmap(zp::view::PortPicture(*this, inputs))) {
        DrawKeyedBitmap(dc, *picture, gdi::kKeyGreen);
    }
    dc.SetStretchBltMode(oldMode);
}

bool CPortRecord::DrawKeyedBitmap(gdi::DeviceContext& dc, const gdi::Bitmap& bitmap, std::uint32_t keyColour) {
    return dc.DrawKeyedBitmap(bitmap, portRect, keyColour);
}
