// Zellport needs a display: Qt's platform plugin would abort the process (SIGABRT) when
// there is none, so the start says which variable is missing and exits 1 instead.
#pragma once

#include <string>

// The line to print when the window is sure to have nowhere to go: the default or the X11
// platform with neither DISPLAY nor WAYLAND_DISPLAY set. Empty when a start can be tried
// (a display is named, or another platform such as offscreen is chosen).
std::string MissingDisplayReason(int argc, const char* const* argv);

// Held while the QApplication is made: a platform that fails to start even so (a display
// that is named but cannot be reached) ends the process with that reason and exit 1.
class DisplayStartGuard {
public:
    DisplayStartGuard();
    ~DisplayStartGuard();
    DisplayStartGuard(const DisplayStartGuard&) = delete;
    DisplayStartGuard& operator=(const DisplayStartGuard&) = delete;
};
