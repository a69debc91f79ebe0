// One device square inside a computer tile; slot j shows downstream port j.
#pragma once

#include <cstdint>

#include "model/Rect.h"
#include "platform/FixedString.h"

namespace zp::gdi { class DeviceContext; class Bitmap; }
namespace zp::view { struct DrawInputs; }

class CSlotRecord {
public:
    CSlotRecord() = default;
    CSlotRecord(const CSlotRecord&) = default;
    CSlotRecord& operator=(const CSlotRecord&) = default;
    virtual ~CSlotRecord() = default;

    // Defined by the view.
    void DrawSlot(zp::gdi::DeviceContext& dc, const zp::view::DrawInputs& inputs, std::int32_t connected,
                  std::int32_t pcIndex, std::int32_t slotIndex);
    bool DrawKeyedBitmap(zp::gdi::DeviceContext& dc, const zp::gdi::Bitmap& bitmap, std::uint32_t keyColour);

    std::int32_t portIndex = -1;  // the port whose device is shown; -1 empty
    std::int32_t state = 0;       // 0 empty; 1 or 2 occupied (2: shown with its R mark)
    Rect slotRect;
    std::int32_t redMark = 0;
    std::int32_t defaultPrinter = 0;  // the port's mark, copied when placed
    zp::FixedString<20> pictureKey;
    zp::FixedString<256> deviceName;
};
