// One computer, that is one upstream port of the switch, drawn as a tile.
#pragma once

#include <array>
#include <cstdint>

#include "model/CSlotRecord.h"
#include "model/Rect.h"
#include "platform/FixedString.h"

namespace zp::gdi { class DeviceContext; class Bitmap; }
namespace zp::view { struct DrawInputs; }

class CPCRecord {
public:
    CPCRecord() = default;
    CPCRecord(const CPCRecord&) = default;
    CPCRecord& operator=(const CPCRecord&) = default;
    virtual ~CPCRecord() = default;

    // Defined by the view.
    void DrawPC(zp::gdi::DeviceContext& dc, const zp::view::DrawInputs& inputs, std::int32_t pcIndex);
    void DrawPCFrame(zp::gdi::DeviceContext& dc);
    bool DrawKeyedBitmap(zp::gdi::DeviceContext& dc, const zp::gdi::Bitmap& bitmap, std::uint32_t keyColour);

    std::int32_t isHub = 0;      // the upstream port leading to the parent hub
    std::int32_t connected = 0;  // its bit in the connected mask
    Rect frameRect;
    Rect pictureRect;
    std::array<CSlotRecord, 4> slots;  // slot j = downstream port j
    zp::FixedString<12> name = "CPU Name";
};
