// The configuration file's path, formed once at start-up.
#include <limits.h>

#include <string>

#include "app/CSwitchApp.h"
#include "app/ConfigFolder.h"

namespace {

constexpr const char* kIniFileName = "Zellport.ini";

}  // namespace

// The user's configuration folder stands for the program's folder of the original. There
// is no fallback to the current folder: that may be a shared one where anybody can leave a
// names file. Without a folder, or with a path no system call takes, there is no file: the
// names read as their defaults and the write at close fails.
void CSwitchApp::FormIniPath() {
    if (iniPath) return;
    const std::string folder = ConfigFolderFromEnvironment();
    const std::string text = folder.empty() ? std::string() : folder + "/" + kIniFileName;
    iniPath = text.size() < PATH_MAX ? text : std::string();
}
