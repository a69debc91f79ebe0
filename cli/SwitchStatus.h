// What `zellportctl status` reports: the nine switch values decoded and what this
// computer sees on each downstream port, as one JSON document.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "hubctl/ZellportHID.h"
#include "platform/Handle.h"

namespace zp::cli {

struct OpenSwitch;

// The decoded values of one read; no handles are touched.
nlohmann::json DecodeSwitchValues(const HubFeatures& values);

// Adds to each port of a decoded document what GetZevirERovStatus reports for it.
void AddWhatThisComputerSees(Handle switchHub, nlohmann::json& status);

// Everything status reports of one visit: where the switch is, its decoded values and
// what this computer sees; printing it is the caller's.
nlohmann::json SwitchStatusDocument(const OpenSwitch& sw);

}  // namespace zp::cli
