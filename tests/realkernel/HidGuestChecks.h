// The checks of the HID guest, one group per kind of controller. Each opens its device
// through the hidraw backend, calls the control library as the program does, and
// compares with what the uhid side saw.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/hid/linux/HidrawAccess.h"
#include "sim/World.h"
#include "tests/realkernel/GuestChecks.h"
#include "tests/realkernel/UhidDevice.h"

namespace zp::realkernel {

// The world every controller plays: four computers, computer 3 switched off, and the
// reading computer cabled to upstream port 1 (it is computer 2).
sim::World GuestWorld();
inline constexpr int kGuestReader = 1;

void CheckSimulatorController(GuestChecks& checks, hid::HidrawAccess& access);
void CheckControllerWithoutReportIds(GuestChecks& checks, hid::HidrawAccess& access);
void CheckReportLengths(GuestChecks& checks, hid::HidrawAccess& access);

// "GET 2 [02 2b 00] ok, SET 4 [...] EIO".
std::string DescribeRequests(const std::vector<ReportRequest>& requests);

}  // namespace zp::realkernel
