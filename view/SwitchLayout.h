// The geometry of the switch picture: every rectangle, computed in one pass from the
// client area and written into the document's records.
#pragma once

#include "model/Rect.h"

class CUSBDoc;

namespace zp::view {

void LayOutSwitch(CUSBDoc& document, const Rect& client);

}  // namespace zp::view
