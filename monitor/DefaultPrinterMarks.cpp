// The default printer's mark in the hub box and in the connected computers' tiles.
#include "app/CMainFrame.h"
#include "model/CUSBDoc.h"
#include "model/DeviceKind.h"

void CMainFrame::MarkDefaultPrinter(std::int32_t port) {
    CUSBDoc* doc = document();
    if (!doc || port < 0 || port > 3) return;
    // One printer is the default: marks another port still carries here are old ones,
    // and a tile that holds a mark would take no other.
    for (CPCRecord& pc : doc->pcs) {
        for (CSlotRecord& slot : pc.slots) {
            if (slot.defaultPrinter == 0 || slot.portIndex == port) continue;
            ClearSlot(slot);
            InvalidateRect(slot.slotRect);
        }
    }
    for (std::int32_t k = 0; k < 4; ++k) {
        CPortRecord& other = doc->hubBox.ports[k];
        if (k == port || other.defaultPrinter == 0) continue;
        other.defaultPrinter = 0;
        if (other.kind == KindDefaultPrinter) other.kind = KindPrinter;
        if (other.state == 2 && IsShownInSlot(other) == 0) other.state = 1;
        InvalidateRect(other.portRect);
    }
    CPortRecord& printer = doc->hubBox.ports[port];
    printer.defaultPrinter = 1;
    for (std::int32_t i = 0; i < 4; ++i) {
        const CPCRecord& pc = doc->pcs[i];
        // A tile that already shows this port (its owner's before the printer became
        // the default, perhaps R-marked, or that of a computer that is away) takes the
        // printer's picture and mark: the default printer carries no R mark, and a tile
        // of a computer that is away keeps its mark for when the computer is back.
        if (pc.slots[port].portIndex == port) {
            PlaceDevice(i, printer);
            continue;
        }
        // A tile of a computer that is away gets no device.
        if (pc.connected == 0) continue;
        bool shown = false;
        for (const CSlotRecord& slot : pc.slots) shown = shown || slot.defaultPrinter != 0;
        if (!shown) PlaceDevice(i, printer);
    }
    printer.state = 2;
}

void CMainFrame::UnmarkDefaultPrinter() {
    CUSBDoc* doc = document();
    if (!doc) return;
    // The tiles of computers that are not connected too: a mark left there would keep
    // the old default in that tile when the computer comes back, since a tile that holds
    // a mark gets no other.
    for (CPCRecord& pc : doc->pcs) {
        for (CSlotRecord& slot : pc.slots) {
            if (slot.defaultPrinter == 0) continue;
            slot.defaultPrinter = 0;
            const std::int32_t k = slot.portIndex;
            if (k < 0 || k > 3) return;
            doc->hubBox.ports[k].state = 1;
            doc->hubBox.ports[k].defaultPrinter = 0;
            ClearSlot(slot);
        }
    }
    // A printer marked while no computer was connected stands assigned in the hub box
    // with no tile showing it; it is unassigned again as well. One recorded as the
    // default elsewhere stands unassigned with its mark: the mark goes.
    for (CPortRecord& port : doc->hubBox.ports) {
        if (port.defaultPrinter == 0 || IsShownInSlot(port) != 0) continue;
        if (port.state == 2) port.state = 1;
        port.defaultPrinter = 0;
    }
    // A port that lost its mark holds a plain printer: recorded again (the selection pass
    // shows it anew when its port is switched), it must not bring the mark back.
    for (CPortRecord& port : doc->hubBox.ports) {
        if (port.defaultPrinter == 0 && port.kind == KindDefaultPrinter) port.kind = KindPrinter;
    }
    InvalidateAll();
}
