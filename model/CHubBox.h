// The switch's own box with its four downstream ports.
#pragma once

#include <array>

#include "model/CPortRecord.h"
#include "model/Rect.h"

namespace zp::gdi { class DeviceContext; }
namespace zp::view { struct DrawInputs; }

class CHubBox {
public:
    CHubBox() = default;
    CHubBox(const CHubBox&) = default;
    CHubBox& operator=(const CHubBox&) = default;
    virtual ~CHubBox() = default;

    // Defined by the view.
    void DrawHubBox(zp::gdi::DeviceContext& dc, const zp::view::DrawInputs& inputs);
    void DrawHubFrame(zp::gdi::DeviceContext& dc, const zp::view::DrawInputs& inputs);

    Rect boxRect;
    std::array<CPortRecord, 4> ports;
};
