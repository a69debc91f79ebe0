// Why the switch controller's HID node cannot be opened, in words a user can act on.
#pragma once

#include <string>

#include "platform/Handle.h"

namespace zp::cli {

std::string DiagnoseControllerOpen(Handle switchHub);

}  // namespace zp::cli
