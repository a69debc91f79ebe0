#include "view/ElementPictures.h"

#include <string_view>

#include "model/CPCRecord.h"
#include "model/CPortRecord.h"
#include "model/CSlotRecord.h"
#include "model/PictureList.h"
#include "platform/gdi/Bitmap.h"
#include "view/DrawInputs.h"
#include "model/DeviceKind.h"

namespace zp::view {
namespace {

// A key the list does not hold, or no list at all, shows the empty port.
std::int32_t DevicePicture(const DrawInputs& inputs, std::string_view key) {
    if (inputs.pictureList == nullptr) return kPictureEmptyPort;
    const std::int32_t id = FindPicture(*inputs.pictureList, key);
    return id != 0 ? id : kPictureEmptyPort;
}

}  // namespace

std::int32_t TilePicture(const CPCRecord& pc, std::int32_t pcIndex) {
    if (pc.connected != 0) return pc.isHub != 0 ? gdi::kBitmapBlueHub : kPictureBlueMonitor1 + pcIndex;
    return pc.isHub != 0 ? gdi::kBitmapGreyHub : kPictureGreyMonitor1 + pcIndex;
}

std::int32_t SlotPicture(const CSlotRecord& slot, const DrawInputs& inputs, std::int32_t connected) {
    if (connected == 0) return kPictureGreySlot;
    if (slot.state == 1 || slot.state == 2) return DevicePicture(inputs, slot.pictureKey.view());
    return kPictureEmptyPort;
}

std::int32_t PortPicture(const CPortRecord& port, const DrawInputs& inputs) {
    if (port.state == 1) return DevicePicture(inputs, port.pictureKey.view());
    // An assigned default printer stays visible in the hub box while it is active.
    if ((port.state == 0 || port.state == 2) && inputs.defaultPrinterPortActive != 0 &&
        port.pictureKey == BlueKey(KindPrinter) && port.defaultPrinter != 0) {
        return kPictureBluePrinter;
    }
    return kPictureEmptyPort;
}

}  // namespace zp::view
