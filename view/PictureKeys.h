// The picture keys the gestures tell devices apart by, with or without the R mark.
#pragma once

#include <string_view>

namespace zp::view {

inline bool IsPrinterKey(std::string_view key) { return key == "BPrinter" || key == "RPrinter"; }
inline bool IsScannerKey(std::string_view key) { return key == "BScanner" || key == "RScanner"; }
inline bool IsHubKey(std::string_view key) { return key == "BHub" || key == "RHub"; }

}  // namespace zp::view
