// Who is given a device that follows a press of the switch.
#include "app/CMainFrame.h"
#include "model/CUSBDoc.h"

// Only a connected computer: one that is off cannot hold the device nor give it back,
// so nobody owns it and it stands in the hub box, as a start-up leaves an owner that is
// gone. The selection pass and the resync both follow presses; they ask here.
bool CMainFrame::TakesFollowedDevice(std::int32_t pc) const {
    const CUSBDoc* doc = document();
    return doc != nullptr && pc >= 0 && pc <= 3 && doc->pcs[pc].connected != 0;
}
