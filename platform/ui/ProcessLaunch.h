// Starting another program: detached, without a shell, its standard streams on the null
// device. Tests put a recorder in its place.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zp::ui {

// program must be an absolute path; true when the process was started.
using ProcessLauncher = std::function<bool(const std::string& program, const std::vector<std::string>& arguments)>;

bool LaunchDetached(const std::string& program, const std::vector<std::string>& arguments);

// The absolute path of an executable found in an absolute PATH entry, or empty. Relative
// PATH entries are skipped so that nothing from the current directory is started.
std::string FindOnPath(const std::string& name);

}  // namespace zp::ui
