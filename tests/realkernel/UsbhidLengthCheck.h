// The report-length question asked of usbhid: what wLength the SET_REPORT control
// transfer of a HIDIOCSFEATURE carries on the emulated bus, as usbmon sees it.
#pragma once

#include "tests/realkernel/GuestChecks.h"

namespace zp::realkernel {

// keyboardInterface: the sysfs name of the keyboard's HID interface, e.g. "1-1.2:1.0".
void CheckUsbhidLengths(GuestChecks& checks, const char* keyboardInterface);

}  // namespace zp::realkernel
