/*
 * Describes one switch twice: as the text of a sysfs tree for the Linux backends and as a world
 * for the simulator's firmware. The two builders share no data, so a device changed in one needs
 * the same change in the other, and callers pass both the same cascade and fourth. Port numbers
 * differ by one between them: world port 1 is hub port 2 in the tree, and world port 4 is hub port
 * 5.
 */
#include "BenchSwitch.h"

#include "SwitchTreeLines.h"
#include "sim/ReportDescriptors.h"
#include "sim/WorldEdits.h"

namespace {

using zp::testing::SwitchHubAndControllerLines;
using zp::testing::UsbIdsText;

constexpr zp::testing::SwitchIds kSwitchIds{ZELLPORT_SWITCH_VID, ZELLPORT_SWITCH_HUB_PID,
                                            ZELLPORT_SWITCH_CONTROLLER_PID};

}  // namespace

std::string BenchSwitchTree(int others, bool cascade, bool fourth) {
    std::string tree;
    int bus = 1;
    // Each pass fills one root hub and moves to the next bus, so the switch lands on the first
    // unused one. With others = 10 the drives take 1-1 to 1-8, 2-1 and 2-2, and the switch is 3-2;
    // with none it is 1-2.
    for (int placed = 0; placed < others; ++bus) {
        const std::string b = std::to_string(bus);
        tree += "device usb" + b + " vid=1d6b pid=0002 class=09 maxchild=8\n  iface 0 09/00/00 driver=hub\n";
        for (int port = 1; port <= 8 && placed < others; ++port, ++placed) {
            tree += "device " + b + "-" + std::to_string(port) + " " + UsbIdsText(0x0781, 0x5500 + placed) +
                    " strings=1,2,3 product=\"Drive " + std::to_string(placed) + "\"\n  iface 0 08/06/50 driver=usb-storage\n";
        }
    }
    const std::string b = std::to_string(bus);
    const std::string sw = b + "-2";
    tree += "device usb" + b + " vid=1d6b pid=0002 class=09 maxchild=4\n  iface 0 09/00/00 driver=hub\n";
    tree += SwitchHubAndControllerLines(sw, kSwitchIds, 0, zp::sim::ControllerReportDescriptor());
    tree += "device " + sw + ".2 " + UsbIdsText(0x1209, 0x7101) + " strings=1,2,3 product=\"Laser Printer\"\n"
            "  iface 0 07/01/02 driver=usblp\n";
    tree += "device " + sw + ".3 " + UsbIdsText(0x1209, 0x7201) + " strings=1,2,3 product=\"Flatbed Scanner\"\n"
            "  iface 0 06/01/01 driver=usbfs\n";
    tree += "device " + sw + ".4 " + UsbIdsText(0x1209, 0x7301) + " strings=1,2,3 product=\"Pocket Drive\"\n"
            "  iface 0 08/06/50 driver=usb-storage\n";
    // Without a fourth device, cascade has no effect, here or in the world.
    if (!fourth) return tree;
    if (cascade) {
        tree += SwitchHubAndControllerLines(sw + ".5", kSwitchIds, 1, zp::sim::ControllerReportDescriptor());
        tree += "device " + sw + ".5.2 " + UsbIdsText(0x1209, 0x7302) + " strings=1,2,3 product=\"Second Drive\"\n"
                "  iface 0 08/06/50 driver=usb-storage\n";
    } else {
        tree += "device " + sw + ".5 " + UsbIdsText(0x1209, 0x7401) + " strings=1,2,3 product=\"Digital Camera\"\n"
                "  iface 0 06/01/01 driver=usbfs\n";
    }
    return tree;
}

zp::sim::World BenchSwitchWorld(bool cascade, bool fourth) {
    zp::sim::World world = zp::sim::NewWorld(4);
    std::string error;
    zp::sim::PlugDevice(world, "1", "printer", error);
    zp::sim::PlugDevice(world, "2", "scanner", error);
    zp::sim::PlugDevice(world, "3", "storage", error);
    if (!fourth) return world;
    zp::sim::PlugDevice(world, "4", cascade ? "switch" : "camera", error);
    if (cascade) {
        // Port 1 of the cascaded switch, .5.2 in the tree; the switch on port 4 has to be plugged
        // in first.
        zp::sim::PlugDevice(world, "4.1", "storage", error);
        // Owned, so that a window for the cascaded switch may walk to it.
        world.switches[0].ports[3].deviceValue = 0x25;
    }
    return world;
}
