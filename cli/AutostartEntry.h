// The user's XDG autostart entry for Zellport: $XDG_CONFIG_HOME/autostart/org.zellport.Zellport.desktop
// (default ~/.config/autostart), written whole or removed.
#pragma once

#include <string>

namespace zp::cli {

// The entry's path; empty when there is no home to put it in.
std::string AutostartEntryPath();

// The entry's text for program, quoted as a desktop entry's Exec key needs.
std::string AutostartEntryText(const std::string& program);

// The program beside this executable when it is there, else the name found on PATH.
std::string ZellportProgramPath();

// Writes the entry through a new file renamed over the old (never through a link).
// False, with why, on failure.
bool WriteAutostartEntry(const std::string& path, const std::string& text, std::string& why);

// Removes the entry; absent is not an error. False, with why, on failure.
bool RemoveAutostartEntry(const std::string& path, bool& wasThere, std::string& why);

}  // namespace zp::cli
