/*
 * Works out why the switch controller did not open by following the path to it and stopping at the
 * first broken step: the device on port 1 of the hub, its driver key, its hidraw node, then access
 * to that node. Both backends are refreshed first, so that the answer describes the current tree.
 * Nothing is opened here; the result is text for the user.
 */
#include "cli/ControllerAccess.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Backends.h"
#include "platform/usb/DeviceDatabase.h"
#include "platform/usb/Host.h"

namespace zp::cli {
namespace {

std::string Hex4(unsigned v) {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", v & 0xFFFF);
    return text;
}

}  // namespace

std::string DiagnoseControllerOpen(Handle switchHub) {
    const std::string ids = Hex4(ZELLPORT_SWITCH_VID) + ":" + Hex4(ZELLPORT_SWITCH_CONTROLLER_PID);
    // Asked outside the library's calls: let the backends catch up with the tree first.
    if (usb::Host* host = CurrentBackends().usbHost) host->Refresh();
    if (usb::DeviceDatabase* database = CurrentBackends().usbDatabase) database->Refresh();
    auto* hub = LookupHandleAs<usb::Hub>(switchHub);
    // Another device where the controller belongs is named by its own ids.
    if (std::optional<usb::ConnectionInformation> info = hub ? hub->GetConnectionInformation(1) : std::nullopt) {
        if (info->connectionStatus == 0)
            return "nothing is connected to port 1 of the switch hub, where the switch controller (" + ids +
                   ") belongs";
        const usb::DeviceDescriptor& d = info->deviceDescriptor;
        const bool expected = d.idVendor == ZELLPORT_SWITCH_VID && d.idProduct == ZELLPORT_SWITCH_CONTROLLER_PID;
        // A real device descriptor has a nonzero bLength; without that test an unfilled one would
        // be reported as device 0000:0000. Cases that match neither message go on to the driver
        // test.
        if (info->connectionStatus == 1 && d.bLength != 0 && !expected)
            return "port 1 of the switch hub holds " + std::string(info->deviceIsHub ? "a hub" : "a device") + " " +
                   Hex4(d.idVendor) + ":" + Hex4(d.idProduct) + ", not the switch controller (" + ids + ")";
    }
    usb::DeviceDatabase* database = CurrentBackends().usbDatabase;
    // A null hub, a missing key and a missing database all end in the message about an unbound
    // driver.
    std::optional<std::string> key = hub ? hub->DriverKeyName(1) : std::nullopt;
    if (!key || !database)
        return "the switch controller (" + ids + ") on port 1 of the switch hub has no driver bound";
    std::string node = database->ControllerInterfacePath(*key, ZELLPORT_SWITCH_VID, ZELLPORT_SWITCH_CONTROLLER_PID);
    if (node.empty())
        return "the switch controller (" + ids + ") has no hidraw node: is the usbhid driver bound to it?";
    // Only an absolute path is tested against the file system; any other name goes straight to the
    // last message.
    if (node[0] == '/' && ::access(node.c_str(), R_OK | W_OK) != 0) {
        if (errno == EACCES || errno == EPERM)
            return "no permission to open the switch controller at " + node +
                   ".\nInstall the udev rule that comes with Zellport (70-zellport.rules, into "
                   "/etc/udev/rules.d), then run\n  sudo udevadm control --reload && sudo udevadm trigger\n"
                   "and log in at the seat (or re-plug the switch): the rule gives the local user access to "
                   "hidraw nodes of " + ids + ".";
        return "cannot open the switch controller at " + node + ": " + std::strerror(errno);
    }
    return "the switch controller at " + node + " did not open";
}

}  // namespace zp::cli
