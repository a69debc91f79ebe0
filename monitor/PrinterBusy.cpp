// Only a printer reports busy; the bit means nothing for any other picture.
#include "model/CPortRecord.h"
#include "model/SwitchValues.h"
#include "view/CUSBView.h"
#include "model/DeviceKind.h"

std::int32_t CUSBView::IsPrinterBusy(const CPortRecord& port, std::int32_t controlValue) {
    const bool printer = IsKeyOfKind(port.pictureKey.view(), KindPrinter);
    return printer && SwitchValues::PrinterBusy(controlValue) ? 1 : 0;
}
