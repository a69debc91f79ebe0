// The part of the paint that changes only with the layout, the names, the connected
// computers and the font: white ground, footer, names and the rounded outlines. The view
// keeps it drawn and copies it under the pictures, so a paint of an unchanged switch does
// not draw anti-aliased outlines and text again.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include <QImage>

#include "model/Rect.h"
#include "platform/FixedString.h"

class CUSBDoc;

namespace zp::view {

struct ViewInputs;

class FrameLayer {
public:
    // The layer for this document and inputs at this client size and pixel density, drawn
    // by draw when what it shows has changed since the last call.
    const QImage& For(const CUSBDoc& document, const ViewInputs& inputs, const Rect& client, double density,
                      const std::function<void(QImage&)>& draw);

private:
    struct Tile {
        zp::FixedString<12> name;
        Rect frameRect;
        std::int32_t connected = 0;
        friend bool operator==(const Tile&, const Tile&) = default;
    };
    struct Key {
        Rect client;
        double density = 1.0;
        std::int32_t screenWidth = 0;
        std::int32_t notConnected = 0;
        std::array<Tile, 4> tiles;
        Rect boxRect;
        friend bool operator==(const Key&, const Key&) = default;
    };
    static Key KeyOf(const CUSBDoc& document, const ViewInputs& inputs, const Rect& client, double density);

    QImage image_;
    Key key_;
};

}  // namespace zp::view
