// The configuration file's path, formed once at start-up.
#include <string>

#include "app/CSwitchApp.h"
#include "app/ConfigFolder.h"

namespace {

constexpr const char* kIniFileName = "Zellport.ini";
// The full-path buffer of the original: a longer path is not formed at all.
constexpr std::size_t kMaxFullPath = 254;

}  // namespace

// The user's configuration folder stands for the program's folder of the original;
// without a usable one the bare name means the current folder.
void CSwitchApp::FormIniPath() {
    if (iniPath) return;
    const std::string folder = ConfigFolderFromEnvironment();
    const std::string text = folder.empty() ? std::string() : folder + "/" + kIniFileName;
    iniPath = (text.empty() || text.size() > kMaxFullPath) ? std::string(kIniFileName) : text;
}
