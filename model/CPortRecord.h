// One downstream port as the hub box shows it.
#pragma once

#include <cstdint>

#include "model/Rect.h"
#include "platform/FixedString.h"

namespace zp::gdi { class DeviceContext; class Bitmap; }
namespace zp::view { struct DrawInputs; }

class CPortRecord {
public:
    CPortRecord() = default;
    CPortRecord(const CPortRecord&) = default;
    CPortRecord& operator=(const CPortRecord&) = default;
    virtual ~CPortRecord() = default;

    // Defined by the view.
    void DrawPort(zp::gdi::DeviceContext& dc, const zp::view::DrawInputs& inputs);
    bool DrawKeyedBitmap(zp::gdi::DeviceContext& dc, const zp::gdi::Bitmap& bitmap, std::uint32_t keyColour);

    std::int32_t portIndex = -1;  // own index while a kind is recorded, else -1
    // 0 nothing recorded; 1 present and with no computer (shown in the hub box);
    // 2 assigned to a computer (shown in that computer's slot).
    std::int32_t state = 0;
    Rect portRect;
    zp::FixedString<255> deviceName;
    zp::FixedString<21> pictureKey;  // "B..." normally, "R..." with the R mark
    std::int32_t kind = 0;           // DeviceKind
    std::int32_t statusCode = 0;     // PortStatus of the last identification
    std::int32_t defaultPrinter = 0; // set with kind 12, cleared only by ClearPort
};
