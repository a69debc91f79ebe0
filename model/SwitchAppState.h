// The application state that several parts of the program share. CSwitchApp derives
// from it; it holds no framework types so the model operations can work on it alone.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "model/PictureList.h"
#include "platform/FixedString.h"

struct SwitchAppState {
    zp::FixedString<4> portNoText;      // port number in a cascaded instance's title
    std::optional<std::string> iniPath; // full path of the configuration file
    std::int32_t pcPortNo = 0;          // root hub port shown in the title
    std::int32_t localPort = -1;        // this computer's upstream port (or the parent hub's)
    std::int32_t printerCount = 0;      // printer ports at the last default-printer check
    std::int32_t osFamily = 0;          // 0, 10, 20, 30 or 40
    std::int32_t localPC = -1;          // localPort + 1 as last seen
    std::int32_t switchBusy = 0;        // 1 while the switch is being opened
    zp::FixedString<256> windowClass;
    std::int32_t hubLevel = 0;          // 0 for the instance the user started
    std::int32_t connectedMask = 0;
    // The mask the monitor's passes last acted on: a computer in it and missing from a
    // newer reading went away since, even when a tick that stopped before its passes
    // already took that reading as connectedMask.
    std::int32_t passesMask = 0;
    PictureList pictureList;

    // Per-port shadows of the switch values.
    std::array<std::int32_t, 4> portSelectedPC = {};  // computer index switched to, -1 none
    std::array<std::int32_t, 4> portPresent = {};     // control bit 3 (0 or 8); -1 found empty
    std::array<std::int32_t, 4> portOwner = {};       // owner computer 1..4, 0 none
    std::array<std::int32_t, 4> portKind = {};        // last kind read or written
    std::array<std::int32_t, 4> portRedMark = {};     // 0 or 16
    std::array<std::int32_t, 4> portPending = {};     // pending hand-over

    zp::FixedString<255> hubPath;  // "level,port,level,port..." from the top switch
    std::array<zp::FixedString<10>, 4> savedNames;  // the names the configuration file gets
};
