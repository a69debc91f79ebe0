// A desktop notification when a device arrives on this computer through the switch, or
// leaves it (switched to another computer, or unplugged), seen from one tick to the next.
#include <string>

#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "model/CUSBDoc.h"
#include "model/DeviceKind.h"
#include "monitor/TickState.h"
#include "res/strings/StringTable.h"

namespace {

std::string Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

void CMainFrame::NoticeDevicesHere(const TickState& tick) {
    if (app_ == nullptr) return;
    CUSBDoc* doc = document();
    for (std::int32_t i = 0; i < 4; ++i) {
        const std::int32_t here = SwitchValues::DeviceAttached(tick.A(i)) && tick.SwitchedHere(i) ? 1 : 0;
        const std::int32_t was = devicesHere[i];
        devicesHere[i] = here;
        // The first reading only learns what is here already.
        if (was < 0 || was == here) continue;
        std::string name = doc ? doc->hubBox.ports[i].deviceName.str() : std::string();
        if (name.empty()) name = Trimmed(KindDisplayNameText(SwitchValues::KindBits(tick.D(i))).value_or("USB device"));
        const std::string port = " (port " + std::to_string(i + 1) + ")";
        std::string text;
        if (here != 0) {
            text = name + " is now on this computer" + port;
        } else if (!SwitchValues::DeviceAttached(tick.A(i))) {
            text = name + " was unplugged from the switch" + port;
        } else {
            text = name + " was switched to PC " + std::to_string(SwitchValues::SelectedComputer(tick.A(i))) + port;
        }
        app_->NotifyDesktop(zp::res::LoadString(zp::res::kIdsAppName), text);
    }
}
