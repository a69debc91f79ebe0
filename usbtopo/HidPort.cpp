/*
 * Finds the HID interface path of a device through the USB database, opens it and reads its usage.
 * The switch controller takes a shorter way, without the report descriptor. Both ways hand the
 * open handle to the caller inside the result.
 */
#include "usbtopo/HidPort.h"

#include <vector>

#include "platform/Backends.h"
#include "platform/hid/Access.h"
#include "platform/hid/Parser.h"
#include "platform/usb/DeviceDatabase.h"
#include "usbtopo/SwitchIds.h"
#include "usbtopo/USBZellport.h"

namespace zp::usbtopo {

HidPortResult OpenHidPort(const std::string& driverKey, const usb::DeviceDescriptor& device) {
    HidPortResult result;
    // Set before the first check, so the early returns for a missing key, backend, path or handle
    // need not set it.
    result.status = PortHidUnreachable;
    Backends backends = CurrentBackends();
    if (driverKey.empty() || !backends.usbDatabase || !backends.hidAccess) return result;

    const bool isController = IsSwitchController(device);
    // The controller is looked up by the fixed switch ids, other devices by the ids in their own
    // descriptor.
    std::string path = isController
                           ? backends.usbDatabase->ControllerInterfacePath(driverKey, kSwitchVendorId,
                                                                           kSwitchControllerProductId)
                           : backends.usbDatabase->HidInterfacePath(driverKey, device.idVendor,
                                                                    device.idProduct);
    if (path.empty()) return result;  // an empty path simply fails to open
    OwnedHandle handle(backends.hidAccess->Open(path));
    if (!handle) return result;
    if (isController) {
        result.handle = std::move(handle);
        return result;
    }
    // The caller still gets the open device when its descriptor cannot be parsed.
    if (auto* hid = LookupHandleAs<hid::Device>(handle.get())) {
        std::vector<std::uint8_t> descriptor;
        if (hid->GetReportDescriptor(descriptor)) {
            if (auto parsed = hid::ParseReportDescriptor(descriptor)) result.usage = parsed->caps().usage;
        }
    }
    result.status = PortDevice;
    result.handle = std::move(handle);
    return result;
}

}  // namespace zp::usbtopo
