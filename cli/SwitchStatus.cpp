/*
 * Builds the JSON document behind the status command in two steps. DecodeSwitchValues turns the
 * values already read from the switch into fields, one object per port. AddWhatThisComputerSees
 * then asks the hub about each of those ports and adds a "seen" object, so the stored kind and the
 * kind found here stand side by side and may differ.
 */
#include "cli/SwitchStatus.h"

#include <nlohmann/json.hpp>

#include "cli/SwitchVisit.h"
#include "hubctl/SwitchReading.h"
#include "model/Classification.h"
#include "model/DeviceKind.h"
#include "model/SwitchValues.h"
#include "res/strings/StringTable.h"
#include "usbtopo/USBZellport.h"

namespace zp::cli {
namespace {

using nlohmann::json;

// Without a display text, KindNone gives "none" and other numbers give "unknown kind". Blanks
// around a display text are trimmed.
std::string KindName(std::int32_t kind) {
    std::optional<std::string_view> text = KindDisplayNameText(kind);
    if (!text) return kind == KindNone ? "none" : "unknown kind";
    std::string_view t = *text;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return std::string(t);
}

// A status without a name here gives "unknown"; its number is still in "statusCode".
const char* StatusName(std::int32_t status) {
    switch (status) {
    case PortNoDevice: return "PortNoDevice";
    case PortSwitchHub: return "PortSwitchHub";
    case PortOtherHub: return "PortOtherHub";
    case PortDevice: return "PortDevice";
    case PortHidUnreachable: return "PortHidUnreachable";
    default: return "unknown";
    }
}

// Computer 0 means none and becomes null, so a reader of the JSON cannot take it for a computer's
// number.
json OrNull(std::int32_t n) { return n ? json(n) : json(nullptr); }

}  // namespace

json DecodeSwitchValues(const HubFeatures& values) {
    using namespace SwitchValues;
    const SwitchReading reading(values);
    // The reading computer is taken from the first port's control value; each port still reports
    // its own "readerUpstreamPort".
    const std::int32_t reader = ReaderUpstreamPort(reading.A(0));
    const std::int32_t mask = reading.M();
    json connected = json::array();
    for (std::int32_t pc = 0; pc < 4; ++pc)
        if (ComputerConnected(mask, pc)) connected.push_back(pc + 1);
    json ports = json::array();
    for (int i = 0; i < 4; ++i) {
        const std::int32_t control = reading.A(i);
        const std::int32_t device = reading.D(i);
        // SelectedComputer and OwnerComputer already count from 1 with 0 for none, whereas
        // ReaderUpstreamPort counts from 0 and so gets the + 1.
        ports.push_back({
            {"port", i + 1},
            {"controlValue", control},
            {"deviceValue", device},
            {"switchedTo", OrNull(SelectedComputer(control))},
            {"switchedHere", SwitchedToThisComputer(control)},
            {"attached", DeviceAttached(control)},
            {"busy", PrinterBusy(control)},
            {"readerUpstreamPort", ReaderUpstreamPort(control) + 1},
            {"kind", KindBits(device)},
            {"kindName", KindName(KindBits(device))},
            {"redMark", HasRedMark(device)},
            {"owner", OrNull(OwnerComputer(device))},
        });
    }
    return {{"computer", reader + 1}, {"upstreamPort", reader + 1}, {"connectedMask", mask},
            {"connected", connected}, {"ports", ports}};
}

// Changes the document in place and needs its "ports" array; each port's number there decides
// which hub port is asked.
void AddWhatThisComputerSees(Handle switchHub, json& status) {
    for (json& port : status["ports"]) {
        // code goes in as the hub port and comes back as the status. Ports 1..4 become hub ports
        // 2..5, since hub port 1 is the controller's.
        std::int32_t code = port["port"].get<std::int32_t>() + 1;  // downstream port i is hub port i + 2
        std::int32_t type = 0;
        std::uint8_t classBytes[3] = {};
        char name[256] = {};
        // Only the status and the description are wanted, so the handle is closed at once.
        if (void* h = GetZevirERovStatus(switchHub, &code, &type, classBytes, name)) CloseHandle(h);
        json seen = {{"status", StatusName(code)}, {"statusCode", code}};
        // With no device these keys are left out altogether, so readers must check the status
        // before using them.
        if (code != PortNoDevice) {
            std::string text = name;
            // The program names a cascaded switch by its own name, whatever the hub says.
            if (code == PortSwitchHub) text = zp::res::LoadString(zp::res::kIdsAppName);
            FixedString<21> key;
            // The kind is worked out afresh from class bytes, type and the name as replaced above,
            // not from the stored device value.
            DeviceKind kind = ClassifyDevice(std::span<const std::uint8_t, 3>(classBytes), type, text, key);
            seen["classBytes"] = {classBytes[0], classBytes[1], classBytes[2]};
            seen["type"] = type;
            seen["name"] = text;
            seen["kind"] = kind;
            seen["kindName"] = KindName(kind);
        }
        port["seen"] = seen;
    }
}

json SwitchStatusDocument(const OpenSwitch& sw) {
    // Decoding comes first because it creates the "ports" array; without it the next step would
    // find no port to extend.
    json status = DecodeSwitchValues(sw.values);
    status["switch"] = {{"controller", sw.hostController}, {"rootPort", sw.rootPort}};
    AddWhatThisComputerSees(sw.hub, status);
    return status;
}

}  // namespace zp::cli
