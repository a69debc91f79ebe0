// The whole switch: the four computer tiles, then the hub box.
#include "model/CUSBDoc.h"

#include "view/DrawInputs.h"

void CUSBDoc::DrawSwitch(zp::gdi::DeviceContext& dc, const zp::view::DrawInputs& inputs) {
    for (std::int32_t i = 0; i < 4; ++i) pcs[i].DrawPC(dc, inputs, i);
    hubBox.DrawHubBox(dc, inputs);
}
