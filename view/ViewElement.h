// The elements of the switch picture that the keyboard focus and assistive technology
// walk over: the computers' tiles, the devices shown in them and the hub box's ports.
// Pure reads of the model; what the gestures do with them is elsewhere.
#pragma once

#include <QPoint>

#include <cstdint>
#include <string>
#include <vector>

#include "model/Rect.h"

class CUSBDoc;

namespace zp::view {

struct ViewElement {
    enum class Kind { Tile, Slot, Port };
    Kind kind = Kind::Tile;
    std::int32_t pc = 0;     // the tile, or the tile the slot belongs to
    std::int32_t index = 0;  // slot or port index 0 to 3; unused for a tile
    friend bool operator==(const ViewElement&, const ViewElement&) = default;
};

inline ViewElement TileElement(std::int32_t pc) { return {ViewElement::Kind::Tile, pc, 0}; }
inline ViewElement SlotElement(std::int32_t pc, std::int32_t slot) { return {ViewElement::Kind::Slot, pc, slot}; }
inline ViewElement PortElement(std::int32_t port) { return {ViewElement::Kind::Port, 0, port}; }

// A slot shows a device when its computer is connected and it holds one (the drawing's rule).
bool ShowsDevice(const CUSBDoc& doc, const ViewElement& element);

// Tab order: each tile followed by the devices it shows, then the hub box's four ports.
std::vector<ViewElement> FocusOrder(const CUSBDoc& doc);

// Where the element is drawn, and the point the gestures aim at: its centre.
Rect ElementRect(const CUSBDoc& doc, const ViewElement& element);
QPoint ElementPoint(const CUSBDoc& doc, const ViewElement& element);

// The device word of a picture key ("RScanner" gives "Scanner"); empty for no key.
std::string DeviceWord(std::string_view pictureKey);

// What a reader says for the element: "Scanner, owned by PC 3, R mark set",
// "PC 2, not connected", "Port 2, empty".
std::string ElementName(const CUSBDoc& doc, const ViewElement& element);

}  // namespace zp::view
