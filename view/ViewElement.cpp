/*
 * Answers questions about one element of the picture by reading the document's records: whether it
 * shows a device, where it lies and what it is called. ShowsDevice is the shared rule, so the tab
 * order and the spoken names agree on which slots are empty. Nothing is cached, so each answer
 * reflects the records at the time of the call.
 */
#include "view/ViewElement.h"

#include "model/CUSBDoc.h"

namespace zp::view {

// The pc and index fields must be 0 to 3, since they index the records directly. A slot counts in
// state 1 or 2, a port only in state 1.
bool ShowsDevice(const CUSBDoc& doc, const ViewElement& element) {
    switch (element.kind) {
        case ViewElement::Kind::Tile:
            return false;
        case ViewElement::Kind::Slot: {
            const CSlotRecord& slot = doc.pcs[element.pc].slots[element.index];
            return doc.pcs[element.pc].connected != 0 && (slot.state == 1 || slot.state == 2);
        }
        case ViewElement::Kind::Port:
            return doc.hubBox.ports[element.index].state == 1;
    }
    return false;
}

// Tiles and ports are listed even when unconnected or empty, so the order has 8 entries with no
// devices shown and 24 with all 16 slots filled.
std::vector<ViewElement> FocusOrder(const CUSBDoc& doc) {
    std::vector<ViewElement> order;
    for (std::int32_t pc = 0; pc < 4; ++pc) {
        order.push_back(TileElement(pc));
        for (std::int32_t j = 0; j < 4; ++j) {
            if (ShowsDevice(doc, SlotElement(pc, j))) order.push_back(SlotElement(pc, j));
        }
    }
    for (std::int32_t k = 0; k < 4; ++k) order.push_back(PortElement(k));
    return order;
}

Rect ElementRect(const CUSBDoc& doc, const ViewElement& element) {
    switch (element.kind) {
        case ViewElement::Kind::Tile:
            return doc.pcs[element.pc].frameRect;
        case ViewElement::Kind::Slot:
            return doc.pcs[element.pc].slots[element.index].slotRect;
        case ViewElement::Kind::Port:
            return doc.hubBox.ports[element.index].portRect;
    }
    return Rect{};
}

// Integer division drops the half: left 10 and right 35 give x 22.
QPoint ElementPoint(const CUSBDoc& doc, const ViewElement& element) {
    const Rect r = ElementRect(doc, element);
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The first character is dropped and three words are replaced for speech, so "RAudio" gives
// "Speakers". A key of one character has no word left and counts as empty.
std::string DeviceWord(std::string_view pictureKey) {
    if (pictureKey.size() < 2) return {};
    const std::string_view word = pictureKey.substr(1);
    if (word == "Generic") return "USB device";
    if (word == "Ethernet") return "Network adapter";
    if (word == "Audio") return "Speakers";
    return std::string(word);
}

std::string ElementName(const CUSBDoc& doc, const ViewElement& element) {
    switch (element.kind) {
        case ViewElement::Kind::Tile: {
            const CPCRecord& pc = doc.pcs[element.pc];
            return std::string(pc.name.view()) + (pc.connected != 0 ? ", connected" : ", not connected");
        }
        case ViewElement::Kind::Slot: {
            const CPCRecord& pc = doc.pcs[element.pc];
            const CSlotRecord& slot = pc.slots[element.index];
            // Indices are spoken from 1. A slot of an unconnected computer is named empty even if
            // its record holds a device.
            if (!ShowsDevice(doc, element)) return "Port " + std::to_string(element.index + 1) + ", empty";
            std::string word = DeviceWord(slot.pictureKey.view());
            if (word.empty()) word = "Device";
            std::string name = word + ", owned by " + std::string(pc.name.view());
            // State 2 with the default printer flag, key "RPrinter" and owner "PC 1" gives
            // "Printer, owned by PC 1, R mark set, default printer".
            if (slot.state == 2) name += ", R mark set";
            if (slot.defaultPrinter != 0) name += ", default printer";
            return name;
        }
        case ViewElement::Kind::Port: {
            const CPortRecord& port = doc.hubBox.ports[element.index];
            const std::string number = "Port " + std::to_string(element.index + 1);
            if (!ShowsDevice(doc, element)) return number + ", empty";
            std::string word = DeviceWord(port.pictureKey.view());
            // A port in use whose key yields no word still gets a name, such as "Device in the hub
            // box, Port 2" for index 1.
            if (word.empty()) word = "Device";
            return word + " in the hub box, " + number;
        }
    }
    return {};
}

}  // namespace zp::view
