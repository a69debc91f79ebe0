/*
 * Chooses the configuration folder from the environment and makes the folders leading to a file.
 * The choice goes from the program's own variable to XDG_CONFIG_HOME, then to HOME and last to the
 * user's password entry. Choosing touches no folder; CreateMissingFoldersFor does that separately
 * and reports no failure.
 */
#include "app/ConfigFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// The base-directory convention ignores relative names.
std::string AbsoluteEnvironmentFolder(const char* name) {
    const char* value = std::getenv(name);
    return (value != nullptr && value[0] == '/') ? std::string(value) : std::string();
}

}  // namespace

std::string ConfigFolderFromEnvironment() {
    // An empty value counts as unset. A relative one is accepted here and resolved against the
    // current folder, unlike the two variables below.
    if (const char* chosen = std::getenv("ZELLPORT_CONFIG_DIR"); chosen != nullptr && *chosen != '\0') {
        std::error_code error;
        std::filesystem::path folder = std::filesystem::absolute(chosen, error);
        return error ? std::string() : folder.string();
    }
    if (std::string config = AbsoluteEnvironmentFolder("XDG_CONFIG_HOME"); !config.empty()) return config + "/zellport";
    std::string home = AbsoluteEnvironmentFolder("HOME");
    if (home.empty()) {
        if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/')
            home = entry->pw_dir;
    }
    return home.empty() ? std::string() : home + "/.config/zellport";
}

void CreateMissingFoldersFor(const std::string& file) {
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    std::filesystem::path partial;
    // Parents come first: for "/a/b/f" the calls are for "/", "/a" and "/a/b".
    for (const auto& part : folder) {
        partial /= part;
        // A folder that exists (or cannot be made) is left to the write to judge.
        ::mkdir(partial.c_str(), 0700);
    }
}
