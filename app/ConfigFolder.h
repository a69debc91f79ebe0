// Where the configuration file lives: ZELLPORT_CONFIG_DIR when set (each simulated
// computer of a demo or test gets its own), otherwise the user's configuration folder,
// $XDG_CONFIG_HOME/zellport or ~/.config/zellport.
#pragma once

#include <string>

// The folder as an absolute path; empty when there is no home to put it in.
std::string ConfigFolderFromEnvironment();

// Makes the folders on the way to file that are missing, each with mode 0700, as the
// configuration folder convention asks. Existing folders are left as they are.
void CreateMissingFoldersFor(const std::string& file);
