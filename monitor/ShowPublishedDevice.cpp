// A device another computer identified, shown from the kind it wrote into the switch.
#include "app/CMainFrame.h"
#include "model/CUSBDoc.h"
#include "model/DeviceKind.h"
#include "model/SwitchValues.h"
#include "usbtopo/USBZellport.h"

void CMainFrame::ShowPublishedDevice(std::int32_t port, std::int32_t kind, std::int32_t /*deviceValue*/,
                                     zp::Handle hub, std::int32_t controlValue) {
    CUSBDoc* doc = document();
    if (!doc || port < 0 || port > 3) return;
    CPortRecord& record = doc->hubBox.ports[port];
    // KindNone and KindGeneric keep this generic picture.
    zp::FixedString<21> key = BlueKey(KindGeneric);
    if (kind != KindNone && kind != KindGeneric) ::KindPictureKey(kind, key);

    const DeviceKind shown = ::NormaliseKind(kind);
    zp::FixedString<255> name;
    // The device is asked for its own name only while the port is switched to this computer; port
    // 0 is asked for as 2, port 3 as 5. A null or empty answer falls back to the kind's display
    // name.
    const char* own = SwitchValues::SwitchedToThisComputer(controlValue) ? GetDeviceName(hub, port + 2) : nullptr;
    if (own && *own) {
        name = own;
    } else {
        ::KindDisplayName(shown, name);
    }
    SetPortDevice(shown, port, name, key, 1, record.statusCode);
    InvalidateRect(record.portRect);
}
