// Identifying the device on a port that is switched to this computer: only this
// computer can see it, so it classifies it and publishes the kind in the switch.
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "model/Classification.h"
#include "model/DeviceKind.h"
#include "monitor/PortIdentity.h"
#include "monitor/TickState.h"
#include "res/strings/StringTable.h"
#include "usbtopo/USBZellport.h"

zp::FixedString<256> PortIdentity::DisplayName() const {
    zp::FixedString<256> text = name;
    if (text.empty()) ::KindDisplayName(kind, text);
    return text;
}

// What the topology library says is on the port, and what the classification makes of it.
void CMainFrame::ReadPortIdentity(std::int32_t port, zp::Handle hub, PortIdentity& found) {
    found = PortIdentity{};
    found.status = port + 2;  // the switch hub's port number
    char name[256] = {};
    zp::Handle h = GetZevirERovStatus(hub, &found.status, &found.subtype, found.classBytes, name);
    if (zp::IsUsableHandle(h)) zp::CloseHandle(h);
    found.name = name;
    // A cascaded switch.
    if (found.status == PortSwitchHub) found.name = zp::res::StringView(zp::res::kIdsAppName);
    found.kind = ::ClassifyDevice(std::span<const std::uint8_t, 3>(found.classBytes), found.subtype,
                                  found.name.view(), found.pictureKey);
}

DeviceKind CMainFrame::IdentifyKind(std::int32_t port, zp::FixedString<21>& key, zp::Handle hub) {
    PortIdentity found;
    ReadPortIdentity(port, hub, found);
    key = found.pictureKey;
    return static_cast<DeviceKind>(found.kind);
}

bool CMainFrame::IdentifyPort(std::int32_t port, TickState& tick, PortIdentity& found, std::int32_t* keepOwner) {
    ReadPortIdentity(port, tick.hub, found);

    // An identification that only finds a generic device keeps the switch's own kind.
    const std::int32_t k = tick.D(port) & 0x0F;
    if (found.kind == KindGeneric && k != KindNone && k != KindGeneric) {
        ::KindPictureKey(k, found.pictureKey);
        found.kind = ::NormaliseKind(k);
        tick.WriteD(port, SwitchValues::WithKind(tick.D(port), k));
    } else if (keepOwner != nullptr && found.kind == KindGeneric && k == KindGeneric) {
        // The owner pass: generic here and in the switch.
        if (app_->portOwner[port] == -1) return false;
        *keepOwner = 1;
        app_->portOwner[port] = -1;
    }

    // A second try when the switch holds no kind yet, or a generic one for a device
    // that is known better now.
    if ((tick.D(port) & 0x0F) == 0 || (k == KindGeneric && found.kind != KindGeneric)) {
        const DeviceKind second = IdentifyKind(port, found.pictureKey, tick.hub);
        found.kind = second;
        tick.WriteD(port, SwitchValues::WithKind(tick.D(port), second));
    }
    return true;
}
