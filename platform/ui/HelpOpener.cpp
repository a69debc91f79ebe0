#include "platform/ui/HelpOpener.h"

#include <filesystem>
#include <system_error>

namespace zp::ui {

std::string HelpFilePath(const std::string& helpFileName) {
    std::error_code error;
    std::filesystem::path dir = std::filesystem::current_path(error);
    if (error) return helpFileName;
    return (dir / helpFileName).string();
}

bool OpenHelpFile(const ProcessLauncher& launch, const std::string& file) {
    std::error_code error;
    if (!launch || !std::filesystem::is_regular_file(file, error)) return false;
    std::string opener = FindOnPath("xdg-open");
    if (opener.empty()) return false;
    return launch(opener, {file});
}

}  // namespace zp::ui
