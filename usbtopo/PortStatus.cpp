/*
 * Tells what sits on one hub port by narrowing down in a fixed order: connection, description,
 * configuration, hub, HID, still image, plain device. Examine writes the name and class bytes
 * before it knows the kind, so a hub can get them too, and returns a status together with an owned
 * handle. The export then writes the status over the port number and releases the handle to its
 * caller. An exception on the way closes what was opened and ends as PortNoDevice and null.
 */
#include <string>

#include "platform/Backends.h"
#include "platform/usb/DeviceDatabase.h"
#include "usbtopo/ClassBytes.h"
#include "usbtopo/ConfigDescriptor.h"
#include "usbtopo/DeviceDescription.h"
#include "usbtopo/HidPort.h"
#include "usbtopo/HubPrimitives.h"
#include "usbtopo/StringDescriptors.h"
#include "usbtopo/SwitchHubSearch.h"
#include "usbtopo/SwitchIds.h"
#include "usbtopo/USBZellport.h"

namespace zp::usbtopo {
namespace {

constexpr std::uint8_t kPrinterClass = 7;
constexpr std::uint8_t kHidClass = 3;
constexpr std::uint8_t kStillImageClass = 6;
constexpr std::size_t kNameSize = 256;

struct PortAnswer {
    std::int32_t status = PortNoDevice;
    OwnedHandle handle;
};

PortAnswer Status(std::int32_t status, OwnedHandle handle = {}) { return {status, std::move(handle)}; }

// A hub on the port: the switch hub itself, the switch hub somewhere below it, or
// neither. None when the hub's name cannot be read (it is then taken as a device).
std::optional<PortAnswer> ExamineHub(usb::Hub& hub, std::uint32_t port,
                                     const usb::ConnectionInformation& info) {
    auto name = hub.ConnectionName(port);
    if (!name) return std::nullopt;
    std::uint8_t ports = 0;
    OwnedHandle opened = OpenHub(*name, ports);
    // The ids alone decide, so the switch hub is reported even when it could not be opened and the
    // handle is empty.
    if (IsSwitchHub(info.deviceDescriptor)) return Status(PortSwitchHub, std::move(opened));
    if (opened) {
        // The search only borrows opened, which closes on return; what it finds is a separate
        // handle.
        if (OwnedHandle found = SwitchHubSearch(ports, opened.get()))
            return Status(PortSwitchHub, std::move(found));
    }
    return Status(PortOtherHub);
}

PortAnswer Examine(usb::Hub& hub, std::uint32_t port, std::int32_t& type, std::uint8_t classBytes[3],
                   char* name) {
    auto info = hub.GetConnectionInformation(port);
    if (!info || info->connectionStatus == 0) return Status(PortNoDevice);
    const usb::DeviceDescriptor& device = info->deviceDescriptor;

    // A missing driver key becomes an empty string, which skips both the description here and the
    // still-image lookup below.
    std::string driverKey = hub.DriverKeyName(port).value_or(std::string());
    if (!driverKey.empty()) {
        if (const char* description = LookUpDescription(driverKey)) CopyText(description, name, kNameSize);
    }

    if (DescriptorBlock configuration = ReadConfigDescriptor(hub, port, 0)) {
        DeriveClassBytes(device, BlockData(*configuration), classBytes);
        // For a printer the product string overwrites the description in the same buffer. An
        // iProduct of 0 means that the device has no such string.
        if (classBytes[0] == kPrinterClass && device.iProduct != 0) {
            auto product = ProductString(hub, port, device.iProduct);
            // An empty product string would only blank out a good description.
            if (product && !product->empty()) CopyText(*product, name, kNameSize);
        }
    } else {
        // With byte 0 cleared neither class test below can match on a value left in the caller's
        // array.
        classBytes[0] = 0;
    }

    if (info->deviceIsHub) {
        if (auto answer = ExamineHub(hub, port, *info)) return std::move(*answer);
    }

    if (classBytes[0] == kHidClass) {
        HidPortResult hid = OpenHidPort(driverKey, device);
        type = hid.usage;
        return Status(hid.status, std::move(hid.handle));
    }

    if (classBytes[0] == kStillImageClass && !driverKey.empty()) {
        if (usb::DeviceDatabase* database = CurrentBackends().usbDatabase)
            type = static_cast<std::int32_t>(database->StillImageDeviceType(driverKey));
    }
    return Status(PortDevice);
}

}  // namespace
}  // namespace zp::usbtopo

extern "C" void* GetZevirERovStatus(void* hub, int32_t* portInOut, int32_t* typeOut, uint8_t classBytes[3],
                                    char name[256]) {
    using namespace zp::usbtopo;
    zp::usb::Hub* h = HubForCall(hub);
    if (!h || !portInOut || !typeOut || !classBytes || !name) return nullptr;
    try {
        *typeOut = 0;
        // Ports count from 1, and the cast below would turn -1 into port 4294967295.
        if (*portInOut <= 0) {
            *portInOut = PortNoDevice;
            return nullptr;
        }
        PortAnswer answer = Examine(*h, static_cast<std::uint32_t>(*portInOut), *typeOut, classBytes, name);
        *portInOut = answer.status;
        return answer.handle.release();
    } catch (...) {
        *portInOut = PortNoDevice;
        return nullptr;
    }
}
