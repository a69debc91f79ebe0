// The first filling of the model from the switch: the connected computers, what sits on
// each downstream port and who owns it. The kind this computer identifies is written
// back so that computers that cannot see the device learn it.
#include <span>

#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "hubctl/SwitchReading.h"
#include "hubctl/ZellportHID.h"
#include "model/CUSBDoc.h"
#include "model/Classification.h"
#include "model/ComputerName.h"
#include "model/SwitchValues.h"
#include "res/strings/StringTable.h"
#include "usbtopo/USBZellport.h"
#include "view/CUSBView.h"
#include "model/DeviceKind.h"

namespace {

constexpr std::uint8_t kNoInterfaceClass = 0x31;  // a device whose configuration gives nothing

struct SeenPort {
    zp::Handle handle = nullptr;
    std::int32_t status = PortNoDevice;
    std::int32_t subtype = 0;
    std::uint8_t classBytes[3] = {};
    char name[256] = {};
};

}  // namespace

void CSwitchApp::FillModel(zp::Handle controller, zp::Handle hub) {
    if (!controller || !mainFrame_ || !document_) return;
    CUSBDoc& doc = *document_;

    // The zeros of a failed read are no empty switch: written back, they would erase the
    // owners and marks of the devices seen here. The first tick that reads fills the model,
    // through the resync it is asked for here.
    HubFeatures values{};
    if (GetDEDOruFeatures(controller, &values) != 1) {
        mainFrame_->resyncRequested = 1;
        return;
    }

    const std::int32_t upstream = SwitchValues::ReaderUpstreamPort(SwitchReading(values).A(0));
    if (doc.pcs[upstream].name == DefaultComputerName(upstream + 1)) {
        doc.pcs[upstream].name = "HOST PC";
        savedNames[upstream] = "HOST PC";
    }

    connectedMask = SwitchReading(values).M();
    // The start-up erase looks at every computer that is not connected.
    passesMask = connectedMask;
    UpdateConnectedPCs(connectedMask, 1);
    FillModelPorts(controller, hub, values);
}

// The per-port steps of the first filling, on values already read; the monitor runs
// them again when the switch comes back.
void CSwitchApp::FillModelPorts(zp::Handle controller, zp::Handle hub, const HubFeatures& values) {
    if (!controller || !mainFrame_ || !document_) return;
    CMainFrame& frame = *mainFrame_;
    CUSBDoc& doc = *document_;
    const SwitchReading reading(values);
    // The default printer this computer follows whose port no longer holds it (another
    // computer withdrew it since the last tick): refilled here, its kind would match the
    // switch and the presence pass would never withdraw it, marks and all.
    const std::int32_t followedDefault = frame.defaultPrinterPortActive != 0 ? frame.defaultPrinterPort : -1;
    bool printerWent = false;

    for (std::int32_t i = 0; i < 4; ++i) {
        const std::int32_t a = reading.A(i);
        const std::int32_t d = reading.D(i);
        SeenPort seen;
        seen.status = i + 2;
        seen.handle = GetZevirERovStatus(hub, &seen.status, &seen.subtype, seen.classBytes, seen.name);
        if (seen.handle) zp::CloseHandle(seen.handle);
        const std::int32_t s = seen.status;

        if (SwitchValues::SwitchedToThisComputer(a) &&
            (s == PortNoDevice || (s == PortDevice && seen.classBytes[0] == kNoInterfaceClass)))
            portPresent[i] = -1;
        // A device shown here from now on is one whose going the presence pass must see.
        if (SwitchValues::DeviceAttached(a) && portPresent[i] == 0) portPresent[i] = SwitchValues::kAttachedBit;
        // A device nobody owns (an owner erased while this computer was away or did not
        // look) stands in the hub box only; the default printer's tiles are its marks.
        if ((s != PortNoDevice || SwitchValues::DeviceAttached(a)) && SwitchValues::OwnerBits(d) == 0 &&
            d != SwitchValues::kDefaultPrinterValue) {
            frame.ClearSlotsOfPort(i);
            doc.hubBox.ports[i].state = 1;
        }

        if (s != PortNoDevice) {
            std::string_view name(seen.name);
            if (s == PortSwitchHub) name = zp::res::StringView(zp::res::kIdsAppName);
            zp::FixedString<21> key;
            std::int32_t kind = ClassifyDevice(std::span<const std::uint8_t, 3>(seen.classBytes), seen.subtype,
                                               name, key);
            zp::FixedString<255> displayName = name;
            if (displayName.empty()) KindDisplayName(kind, displayName);
            // Another device than the one the port showed (swapped while this computer
            // did not look): what the old one showed goes with it, a default printer's
            // marks too.
            if (::IsAnotherDevice(kind, portKind[i])) printerWent = frame.ForgetPortDevice(i) || printerWent;
            // A value the switch holds for another device keeps no owner or R mark for
            // this one, which stands unassigned as a newly plugged device does.
            const std::int32_t value = SwitchValues::KindBits(d) | ::BitsKeptBeside(kind, d);

            if (SwitchValues::OwnerBits(value) == 0) {
                frame.SetPortDevice(kind, i, displayName, key, 1, s);
            } else {
                if (SwitchValues::HasRedMark(value)) key.setAt(0, 'R');
                frame.SetPortDevice(kind, i, displayName, key, 2, s);
                frame.AssignPortToPC(i, SwitchValues::OwnerBits(value));
            }

            if (kind == KindPrinter && value == SwitchValues::kDefaultPrinterValue) {
                frame.defaultPrinterPortActive = 1;
                words_.watcherEnabled = 1;
                if (CUSBView* view = activeView()) view->SetSystemDefaultPrinter(doc.hubBox.ports[i].deviceName);
                kind = KindDefaultPrinter;
                if (osFamily == 30 || osFamily == 40) frame.StartPrintWatcher();
                frame.defaultPrinterPort = i;
                frame.MarkDefaultPrinter(i);
            }
            portKind[i] = kind;
            SetDEDOruFeatures(controller, SwitchValues::DeviceUsage(i), SwitchValues::WithKind(value, kind));
            continue;
        }

        // Not seen here: what the switch says about the port is all there is.
        if (!SwitchValues::DeviceAttached(a)) {
            // The device went, and its tiles and default marks go with it now: left to
            // the presence pass, they stayed for good when a device came back before that
            // pass ran (a refused probe ends the tick first), as the newcomer found no
            // kind to differ from. A kind the switch still holds is that pass's to clear.
            printerWent = frame.ForgetPortDevice(i) || printerWent;
            continue;
        }
        const std::int32_t published = SwitchValues::KindBits(d);
        if (published == KindNone) {
            frame.ShowPublishedDevice(i, KindGeneric, d, hub, a);
        } else if (published == KindDefaultPrinter) {
            RecordDefaultPrinterElsewhere(i);
            portKind[i] = KindDefaultPrinter;
        } else {
            frame.ShowPublishedDevice(i, published, d, hub, a);
            portKind[i] = published;
        }
        CPortRecord& record = doc.hubBox.ports[i];
        if (published != KindDefaultPrinter && SwitchValues::OwnerBits(d) != 0 &&
            SwitchValues::SelectedComputer(a) != 0 && frame.IsShownInSlot(record) == 1) {
            // An owned device a tile already shows: the owner's tile takes what the switch
            // says now, as the owner pass would show it. Kept older, the picture would
            // stay for ever, since the kind refilled here leaves the presence pass nothing
            // to notice.
            if (SwitchValues::HasRedMark(d)) record.pictureKey.setAt(0, 'R');
            record.state = 2;
            frame.AssignPortToPC(i, SwitchValues::OwnerBits(d));
            record.pictureKey.setAt(0, 'B');
        } else if (published != KindDefaultPrinter && SwitchValues::OwnerBits(d) != 0) {
            // An owned device no tile shows (it came while this computer was away): the
            // owner pass puts it in its owner's tile. Shown in the hub box only, with its
            // kind and owner as recorded, the passes would find nothing to change.
            portOwner[i] = -1;
        }
    }

    if (followedDefault >= 0 && followedDefault <= 3 && reading.D(followedDefault) != SwitchValues::kDefaultPrinterValue) {
        frame.DefaultPrinterWithdrawn(followedDefault);
        frame.CheckDefaultPrinter(controller);
    } else if (printerWent) {
        frame.CheckDefaultPrinter(controller);
    }
}

// The default printer is attached to a port this computer does not see.
void CSwitchApp::RecordDefaultPrinterElsewhere(std::int32_t port) {
    CMainFrame& frame = *mainFrame_;
    frame.defaultPrinterPortActive = 1;
    words_.watcherEnabled = 1;
    if (osFamily == 30 || osFamily == 40) frame.StartPrintWatcher();
    frame.defaultPrinterPort = port;
    CPortRecord& record = document_->hubBox.ports[port];
    record.defaultPrinter = 1;
    record.kind = KindDefaultPrinter;
    record.portIndex = port;
    record.state = 1;
    record.pictureKey = BlueKey(KindPrinter);
    frame.MarkDefaultPrinter(port);
    frame.InvalidateAll();
}
