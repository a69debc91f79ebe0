// Opens the help file with the desktop's viewer.
#pragma once

#include <string>

#include "platform/ui/ProcessLaunch.h"

namespace zp::ui {

// The help file in the current directory: its name beside the program's name there.
std::string HelpFilePath(const std::string& helpFileName);

// Starts the desktop's opener (xdg-open from PATH) on file. Nothing happens when the
// file is missing or no opener is found; false then.
bool OpenHelpFile(const ProcessLauncher& launch, const std::string& file);

}  // namespace zp::ui
