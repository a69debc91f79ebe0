// Printer ports are told by their picture alone.
#include "app/CMainFrame.h"
#include "model/CUSBDoc.h"
#include "model/DeviceKind.h"

std::int32_t CMainFrame::CountPrinterPorts(std::int32_t& index) {
    CUSBDoc* doc = document();
    bool found = false;
    if (doc) {
        for (std::int32_t i = 0; i < 4; ++i) {
            const auto& key = doc->hubBox.ports[i].pictureKey;
            if (IsKeyOfKind(key.view(), KindPrinter)) {
                ++printerPortCount;
                index = i;  // the last one found wins
                found = true;
            }
        }
    }
    if (!found) printerPortCount = 0;
    return found ? 1 : 0;
}
