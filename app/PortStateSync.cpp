// The shadows of the switch values, and each owned device moved to the tile of the
// computer its port is switched to.
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "hubctl/SwitchReading.h"
#include "hubctl/ZellportHID.h"
#include "model/CUSBDoc.h"
#include "model/SwitchValues.h"
#include "monitor/SwitchActions.h"

void CSwitchApp::SyncPortState(zp::Handle controller) {
    if (!controller || !mainFrame_ || !document_) return;

    HubFeatures values{};
    const bool read = GetDEDOruFeatures(controller, &values) == 1;
    const std::uint32_t erased = read ? EraseOwnersGone(controller, values, 0x0F) : 0;
    for (std::int32_t i = 0; i < 4; ++i) {
        if ((erased & (1u << i)) != 0) mainFrame_->ShowUnassigned(i);
    }
    const SwitchReading reading(values);

    localPort = SwitchValues::ReaderUpstreamPort(reading.A(0));
    localPC = localPort + 1;
    for (std::int32_t i = 0; i < 4; ++i) {
        portSelectedPC[i] = SwitchValues::SelectedComputer(reading.A(i)) - 1;
        // An attached device the first filling could not see yet stays to be looked at again.
        if (!(portPresent[i] == -1 && SwitchValues::DeviceAttached(reading.A(i))))
            portPresent[i] = reading.A(i) & SwitchValues::kAttachedBit;
        portOwner[i] = SwitchValues::OwnerComputer(reading.D(i));
        portRedMark[i] = reading.D(i) & SwitchValues::kRedMarkBit;
        portPending[i] = -1;
    }
    PlaceSyncedPorts(values);
}

// An owner that is not connected, on a port switched to another computer since: as when
// the selection pass follows a press away from a computer that is gone, the assignment is
// erased and the device stands unassigned in the hub box. The press may have come before
// this computer started, or while the owner was still there and before it looked, and
// nobody else may be running to do it. Only owners among computers (one bit each); the
// ports erased, one bit each. Any owner but the computer itself goes too from a port
// switched to a computer that is not connected: nobody can hold the device there, and
// the press to it may have come before anybody running looked.
std::uint32_t CSwitchApp::EraseOwnersGone(zp::Handle controller, HubFeatures& values, std::int32_t computers) {
    std::uint32_t erased = 0;
    if (!controller || !document_) return erased;
    for (std::int32_t i = 0; i < 4; ++i) {
        const SwitchReading before(values);
        const std::int32_t owner = SwitchValues::OwnerComputer(before.D(i));
        const std::int32_t target = SwitchValues::SelectedComputer(before.A(i));
        if (!SwitchValues::DeviceAttached(before.A(i)) || owner < 1 || owner > 4 || target == 0 || owner == target)
            continue;
        const bool ownerGone = ((computers >> (owner - 1)) & 1) != 0 && document_->pcs[owner - 1].connected == 0;
        const bool targetAway = mainFrame_ != nullptr && !mainFrame_->TakesFollowedDevice(target - 1);
        if (!ownerGone && !targetAway) continue;
        const zp::switching::DeviceValueWrite w = zp::switching::WriteReleased(controller, values, i);
        if (!w.sent) continue;
        values.entries[4 + i].value = w.value;
        erased |= 1u << i;
    }
    return erased;
}

// Each owned device moved to the tile of the computer its port is switched to, on
// values already read.
void CSwitchApp::PlaceSyncedPorts(const HubFeatures& values) {
    if (!mainFrame_ || !document_) return;
    CMainFrame& frame = *mainFrame_;
    CUSBDoc& doc = *document_;
    const SwitchReading reading(values);

    for (std::int32_t i = 0; i < 4; ++i) {
        const std::int32_t a = reading.A(i);
        const std::int32_t d = reading.D(i);
        if (!SwitchValues::DeviceAttached(a)) continue;
        if (SwitchValues::OwnerBits(d) == 0) {
            // Only for a port this computer does not see: one it sees was filled from the
            // device found there, which may since be another than the printer the value
            // read before names.
            if (d == SwitchValues::kDefaultPrinterValue && !SwitchValues::SwitchedToThisComputer(a))
                RecordDefaultPrinterElsewhere(i);
            continue;
        }
        const std::int32_t target = SwitchValues::SelectedComputer(a);
        // An owner recorded while the port is switched to no computer: there is no tile
        // to move it to, so it stays where the owner bits put it.
        if (target == 0) continue;
        std::int32_t index = i;
        std::int32_t slot = 0;
        if (frame.FindDevice(index, slot) == 1) {
            CSlotRecord& shown = doc.pcs[index].slots[slot];
            const CSlotRecord copy = shown;
            frame.ClearSlot(shown);
            // The R mark as the switch holds it: the picture may have been a tick behind.
            frame.CopySlot(target - 1, copy, SwitchValues::HasRedMark(d) ? 1 : 0);
        } else if (index >= 0 && index < 4) {
            CPortRecord& port = doc.hubBox.ports[index];
            if (SwitchValues::HasRedMark(d)) port.pictureKey.setAt(0, 'R');
            frame.PlaceDevice(target - 1, port);
            port.state = 2;
        } else {
            return;  // found nowhere: the later ports are left as they are
        }
    }
}
