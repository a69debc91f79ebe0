// Recording devices on the hub ports and handing them to a computer.
#include "model/ModelOperations.h"

#include "model/DeviceKind.h"

namespace {

// Callers pass {} for "no text"; a view without data is stored as the empty text.
template <std::size_t N>
void StoreText(zp::FixedString<N>& field, std::string_view text) {
    if (text.empty()) {
        field.clear();
    } else {
        field = text;
    }
}

}  // namespace

void ModelOperations::SetPortDevice(std::int32_t kind, std::int32_t port, std::string_view deviceName,
                                    std::string_view pictureKey, std::int32_t state,
                                    std::int32_t statusCode) {
    if (!IsModelIndex(port)) return;
    CPortRecord& record = doc_.hubBox.ports[port];
    record.kind = kind;
    // An assigned port stays assigned until ClearPort.
    if (record.state != 2) record.state = state;
    record.portIndex = kind != KindNone ? port : -1;
    record.statusCode = statusCode;
    if (kind == KindDefaultPrinter) record.defaultPrinter = 1;
    StoreText(record.deviceName, deviceName);
    StoreText(record.pictureKey, pictureKey);
}

void ModelOperations::AssignPortToPC(std::int32_t port, std::int32_t ownerBits) {
    if (!IsModelIndex(port)) return;
    const CPortRecord& record = doc_.hubBox.ports[port];
    RemoveFromSlots(record);
    // A port without a kind has index -1, which every empty slot matches: nothing to place.
    if (IsShownInSlot(record) == 1) return;
    std::int32_t pc = -1;
    switch (ownerBits) {
        case 0x20: pc = 0; break;
        case 0x40: pc = 1; break;
        case 0x60: pc = 2; break;
        case 0x80: pc = 3; break;
        default: return;
    }
    PlaceDevice(pc, record);
}

void ModelOperations::ClearPort(CPortRecord& port) {
    port.portIndex = -1;
    port.state = 0;
    port.kind = 0;
    port.statusCode = 0;
    port.defaultPrinter = 0;
    port.deviceName.clear();
    port.pictureKey.clear();
}
