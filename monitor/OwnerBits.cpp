// The owner bits of the dragged item's port: recorded when a device is given to a
// computer, cleared when it is taken back into the hub box.
#include "app/CMainFrame.h"
#include "app/CSwitchApp.h"
#include "hubctl/ZellportHID.h"
#include "model/CPortRecord.h"
#include "model/CSlotRecord.h"
#include "model/SwitchValues.h"
#include "view/CUSBView.h"

namespace {

// A device value of all bits set is what a broken read looks like; it is never written back.
constexpr std::uint32_t kUnreadValue = 0xFFFFFFFFu;
constexpr std::uint32_t kKindAndMark = 0x1F;

constexpr bool IsPortIndex(std::int32_t i) { return i >= 0 && i < 4; }

std::uint32_t WithOwner(std::uint32_t value, std::int32_t pc) {
    value &= kKindAndMark;
    if (pc >= 0 && pc < 4) value |= static_cast<std::uint32_t>(SwitchValues::OwnerBitsForPC(pc));
    return value;
}

}  // namespace

void CUSBView::RecordOwner(zp::Handle controller, std::int32_t pc) {
    if (!controller) return;
    HubFeatures values{};
    if (GetDEDOruFeatures(controller, &values) != 1) return;
    if (dragPort) {
        const std::int32_t i = dragPort->portIndex;
        if (!IsPortIndex(i) || values.entries[4 + i].value == kUnreadValue) return;
        SetDEDOruFeatures(controller, SwitchValues::DeviceUsage(i),
                          static_cast<std::int32_t>(WithOwner(values.entries[4 + i].value, pc)));
        return;
    }
    if (dragSlot) {
        const std::int32_t i = dragSlot->portIndex;
        if (!IsPortIndex(i) || values.entries[4 + i].value == kUnreadValue) return;
        std::uint32_t v = WithOwner(values.entries[4 + i].value, pc);
        // A device handed on from a tile leaves its R mark behind.
        if ((v & SwitchValues::kRedMarkBit) != 0) {
            v ^= SwitchValues::kRedMarkBit;
            dragSlot->redMark = 0;
        }
        SetDEDOruFeatures(controller, SwitchValues::DeviceUsage(i), static_cast<std::int32_t>(v));
    }
}

void CUSBView::ClearOwner() {
    const std::int32_t i = dragSlot ? dragSlot->portIndex : -1;
    CSwitchApp* app = mainFrame_ ? mainFrame_->app() : nullptr;
    if (!app) return;
    auto scope = app->EnterBackends();
    zp::Handle hub = app->OpenSwitch();
    if (!hub) return;
    zp::Handle controller = app->OpenSwitchHID(hub);
    if (!controller) {
        zp::CloseHandle(hub);
        return;
    }
    HubFeatures values{};
    if (GetDEDOruFeatures(controller, &values) == 1 && IsPortIndex(i) && values.entries[4 + i].value != kUnreadValue) {
        std::uint32_t v = values.entries[4 + i].value & kKindAndMark;
        if ((v & SwitchValues::kRedMarkBit) != 0) {
            v ^= SwitchValues::kRedMarkBit;
            dragSlot->redMark = 0;
        }
        SetDEDOruFeatures(controller, SwitchValues::DeviceUsage(i), static_cast<std::int32_t>(v));
    }
    zp::CloseHandle(controller);
    zp::CloseHandle(hub);
}
