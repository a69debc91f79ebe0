// The hub box: its rounded frame and its four port squares.
#include "model/CHubBox.h"

#include <cstdint>

#include "platform/gdi/DeviceContext.h"
#include "view/DrawInputs.h"

namespace gdi = zp::gdi;

void CHubBox::DrawHubBox(gdi::DeviceContext& dc, const zp::view::DrawInputs& inputs) {
    if (inputs.layer != zp::view::DrawLayer::Pictures) DrawHubFrame(dc, inputs);
    if (inputs.layer != zp::view::DrawLayer::Frames)
        for (CPortRecord& port : ports) port.DrawPort(dc, inputs);
}

void CHubBox::DrawHubFrame(gdi::DeviceContext& dc, const zp::view::DrawInputs& inputs) {
    const gdi::Pen oldPen = dc.SelectPen(gdi::Pen::Solid(2, gdi::Rgb(35, 106, 168)));
    // A box that was never laid out gets a right and bottom of its own; the bottom is
    // 0.93 of the height here, not the layout's 0.9.
    if (boxRect.right == 0 || boxRect.bottom == 0) {
        const Rect& client = inputs.clientRect;
        const std::int32_t width = client.right - client.left;
        const std::int32_t height = client.bottom - client.top;
        boxRect.right = static_cast<std::int32_t>(client.left + 0.69 * width);
        boxRect.bottom = static_cast<std::int32_t>(client.top + 0.93 * height);
    }
    dc.RoundRect(boxRect, 30, 30);
    dc.SelectPen(oldPen);
}
