// Showing devices in the computers' slots and finding them again.
#include "model/ModelOperations.h"

#include <string>

// Slot number equals hub port number in each tile, so port 2 fills slots[2] of the chosen
// computer. A cleared port has index -1 and is refused with 0, before it could index the array.
std::int32_t ModelOperations::PlaceDevice(std::int32_t pc, const CPortRecord& port) {
    if (!IsModelIndex(pc) || !IsModelIndex(port.portIndex)) return 0;
    CSlotRecord& slot = doc_.pcs[pc].slots[port.portIndex];
    // The key's first letter decides the mark: "RMouse" gives state 2 and redMark 1, "BMouse"
    // gives state 1 and redMark 0.
    const bool red = port.pictureKey[0] == 'R';
    slot.state = red ? 2 : 1;
    slot.redMark = red ? 1 : 0;
    slot.portIndex = port.portIndex;
    slot.pictureKey = port.pictureKey.view();
    slot.deviceName = port.deviceName.view();
    slot.defaultPrinter = port.defaultPrinter;
    repaint_.InvalidateRect(doc_.pcs[pc].frameRect);
    return 1;
}

std::int32_t ModelOperations::CopySlot(std::int32_t pc, const CSlotRecord& slot, std::int32_t keepMark) {
    // The source may be the very slot being filled; work from a copy of it.
    const CSlotRecord source = slot;
    if (!IsModelIndex(pc) || !IsModelIndex(source.portIndex)) return 0;
    CSlotRecord& target = doc_.pcs[pc].slots[source.portIndex];
    target.state = 1;
    target.portIndex = source.portIndex;
    // The first letter is swapped for B, so "RMouse" becomes "BMouse"; an empty key has no first
    // letter to drop and becomes just "B".
    if (source.state == 1 || (source.state == 2 && keepMark == 0)) {
        const std::string_view key = source.pictureKey.view();
        std::string blue = "B";
        blue.append(key.empty() ? key : key.substr(1));
        target.pictureKey = blue;
        target.redMark = 0;
    } else {
        target.pictureKey = source.pictureKey;
        target.redMark = 1;
    }
    target.deviceName = source.deviceName;
    repaint_.InvalidateRect(doc_.pcs[pc].frameRect);
    return 1;
}

// Stops at the first match, unlike ClearSlotsOfPort, which empties the port's slot in all four
// tiles.
void ModelOperations::RemoveFromSlots(const CPortRecord& port) {
    const std::int32_t index = port.portIndex;
    for (CPCRecord& pc : doc_.pcs) {
        for (CSlotRecord& slot : pc.slots) {
            if (slot.portIndex != index) continue;
            ClearSlot(slot);
            repaint_.InvalidateRect(slot.slotRect);
            return;
        }
    }
}

// After RemoveFromSlots has cleared one slot, a 1 here tells AssignPortToPC that another tile
// still shows the port.
std::int32_t ModelOperations::IsShownInSlot(const CPortRecord& port) const {
    for (const CPCRecord& pc : doc_.pcs) {
        for (const CSlotRecord& slot : pc.slots) {
            if (slot.portIndex == port.portIndex) return 1;
        }
    }
    return 0;
}

void ModelOperations::ClearSlotsOfPort(std::int32_t portIndex) {
    for (CPCRecord& pc : doc_.pcs) {
        for (CSlotRecord& slot : pc.slots) {
            if (slot.portIndex != portIndex) continue;
            ClearSlot(slot);
            repaint_.InvalidateRect(slot.slotRect);
        }
    }
}

// The index is not checked here, so callers must pass 0..3. State is written directly because
// SetPortDevice would keep an assigned port at 2.
void ModelOperations::ShowUnassigned(std::int32_t portIndex) {
    ClearSlotsOfPort(portIndex);
    CPortRecord& record = doc_.hubBox.ports[portIndex];
    record.state = 1;
    if (!record.pictureKey.empty()) record.pictureKey.setAt(0, 'B');
    repaint_.InvalidateRect(record.portRect);
}

// On entry index is the wanted port; on return it is the hub port (result 0) or the computer
// (result 1, with slot set). Assigned ports are passed over in the hub: port 2 shown by computer 0
// gives index 0, slot 2, result 1.
std::int32_t ModelOperations::FindDevice(std::int32_t& index, std::int32_t& slot) const {
    const std::int32_t wanted = index;
    // Hub port i is examined before the slots of computer i, computer by computer.
    for (std::int32_t i = 0; i < 4; ++i) {
        const CPortRecord& port = doc_.hubBox.ports[i];
        if (port.portIndex == wanted && port.state != 2) {
            index = i;
            return 0;
        }
        for (std::int32_t j = 0; j < 4; ++j) {
            if (doc_.pcs[i].slots[j].portIndex == wanted) {
                index = i;
                slot = j;
                return 1;
            }
        }
    }
    // Not found also returns 0, so callers must test index for -1 to tell it from a hub match.
    index = -1;
    return 0;
}

void ModelOperations::ClearSlot(CSlotRecord& slot) {
    // Empty is -1 because 0 is a real port. The slot's rectangle is left alone, so callers can
    // still repaint it afterwards.
    slot.portIndex = -1;
    slot.state = 0;
    slot.redMark = 0;
    slot.defaultPrinter = 0;
    slot.pictureKey.clear();
    slot.deviceName.clear();
}
