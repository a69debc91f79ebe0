// Only a printer reports busy; the bit means nothing for any other picture.
#include "model/CPortRecord.h"
#include "model/SwitchValues.h"
#include "view/CUSBView.h"

std::int32_t CUSBView::IsPrinterBusy(const CPortRecord& port, std::int32_t controlValue) {
    const bool printer = port.pictureKey == "BPrinter" || port.pictureKey == "RPrinter";
    return printer && SwitchValues::PrinterBusy(controlValue) ? 1 : 0;
}
