// Switch pictures for the view's tests and benchmarks: a document, the picture list and
// the main-frame fields the view reads.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "model/CUSBDoc.h"
#include "model/PictureList.h"
#include "view/ViewInputs.h"

namespace zp::view::testing {

struct Scene {
    CUSBDoc document;
    PictureList pictures;
    ViewInputs inputs;

    Scene() {
        BuildPictureList(pictures);
        inputs.pictureList = &pictures;
        for (int i = 0; i < 4; ++i) {
            char name[12];
            std::snprintf(name, sizeof name, "PC %d", i + 1);
            document.pcs[i].name = name;
        }
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
};

inline void ShowInSlot(CUSBDoc& doc, int pc, int slot, std::string_view key, const char* name = "") {
    CSlotRecord& s = doc.pcs[pc].slots[slot];
    s.portIndex = slot;
    s.state = !key.empty() && key[0] == 'R' ? 2 : 1;
    s.redMark = s.state == 2 ? 1 : 0;
    s.pictureKey = key;
    s.deviceName = name;
}

inline void ShowInHubBox(CUSBDoc& doc, int port, std::string_view key, std::int32_t state,
                         const char* name = "") {
    CPortRecord& p = doc.hubBox.ports[port];
    p.portIndex = port;
    p.state = state;
    p.pictureKey = key;
    p.deviceName = name;
}

// The switch cannot be found: default names, nothing connected.
inline void NoSwitch(Scene& scene) { scene.inputs.notConnected = 1; }

// Three computers connected, every device kind somewhere on hub box and tiles, one R
// mark, and the default printer in the hub box (assigned, but shown while active).
inline void BusySwitch(Scene& scene) {
    CUSBDoc& doc = scene.document;
    doc.pcs[0].name = "HOST PC";
    doc.pcs[1].name = "Design";
    doc.pcs[2].name = "Lab";
    for (int i = 0; i < 3; ++i) doc.pcs[i].connected = 1;

    ShowInHubBox(doc, 0, "BPrinter", 2, "USB Printer");
    doc.hubBox.ports[0].defaultPrinter = 1;
    doc.hubBox.ports[0].kind = 12;
    ShowInHubBox(doc, 1, "BStorage", 1, " USB Mass Storage Device ");
    ShowInHubBox(doc, 2, "BCamera", 1, " USB Camera ");

    ShowInSlot(doc, 0, 0, "BPrinter", "USB Printer");
    doc.pcs[0].slots[0].defaultPrinter = 1;
    ShowInSlot(doc, 0, 1, "BKeyboard");
    ShowInSlot(doc, 0, 2, "RScanner");
    ShowInSlot(doc, 0, 3, "BMouse");
    ShowInSlot(doc, 1, 0, "BAudio");
    ShowInSlot(doc, 1, 1, "BEthernet");
    ShowInSlot(doc, 1, 3, "BJoystick");
    ShowInSlot(doc, 2, 0, "BHub");
    ShowInSlot(doc, 2, 1, "BGeneric");

    scene.inputs.defaultPrinterPortActive = 1;
}

}  // namespace zp::view::testing
