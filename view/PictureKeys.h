// The picture keys the gestures tell devices apart by, with or without the R mark.
#pragma once

#include <string_view>

#include "model/DeviceKind.h"

namespace zp::view {

inline bool IsPrinterKey(std::string_view key) { return IsKeyOfKind(key, KindPrinter); }
inline bool IsScannerKey(std::string_view key) { return IsKeyOfKind(key, KindScanner); }
inline bool IsHubKey(std::string_view key) { return IsKeyOfKind(key, KindHub); }

}  // namespace zp::view
