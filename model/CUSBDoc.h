// The document: the program's picture of one switch. It is never saved; what must
// outlive the program lives in the configuration file and in the switch itself.
#pragma once

#include <array>
#include <cstdint>

#include "model/CHubBox.h"
#include "model/CPCRecord.h"

class CSwitchApp;
namespace zp::gdi { class DeviceContext; }
namespace zp::view { struct DrawInputs; }

class CUSBDoc {
public:
    CUSBDoc() = default;
    CUSBDoc(const CUSBDoc&) = default;
    CUSBDoc& operator=(const CUSBDoc&) = default;
    virtual ~CUSBDoc() = default;

    // Defined by the view: the four tiles, then the hub box.
    void DrawSwitch(zp::gdi::DeviceContext& dc, const zp::view::DrawInputs& inputs);
    // Defined by the view's gestures: brings the window for the switch on downstream
    // port portIndex forward, or starts one.
    void OpenCascadeWindow(CSwitchApp& app, std::int32_t portIndex);

    CHubBox hubBox;
    std::array<CPCRecord, 4> pcs;
};
