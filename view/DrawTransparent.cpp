#include "view/CUSBView.h"

#include "platform/gdi/DeviceContext.h"

// The drag picture is composed over whatever the view shows at the target.
bool CUSBView::DrawTransparent(zp::gdi::DeviceContext& dc, const zp::gdi::Bitmap& bitmap, int x, int y, int width,
                               int height, std::uint32_t keyColour) {
    return dc.DrawTransparent(bitmap, x, y, width, height, keyColour);
}
