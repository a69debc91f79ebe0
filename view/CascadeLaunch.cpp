#include "view/CascadeLaunch.h"

namespace zp::view {

namespace {

constexpr std::string_view kProgramName = "Zellport.exe ";
constexpr std::string_view kClassPrefix = "Zellport";

}  // namespace

std::optional<CascadeLaunch> BuildCascadeLaunch(std::int32_t hubLevel, std::int32_t pcPortNo,
                                                std::string_view hubPath, std::int32_t portIndex) {
    // One digit of level and two of port number is all the started instance reads back.
    if (hubLevel < 0 || hubLevel + 1 > 9 || pcPortNo < 0 || pcPortNo > 99 || portIndex < 0 || portIndex > 3) {
        return std::nullopt;
    }
    const std::string level = std::to_string(hubLevel + 1);
    const std::string port = std::to_string(pcPortNo);
    std::string path(hubPath);
    if (!path.empty()) path += ',';
    path += level + "," + std::to_string(portIndex + 2);

    // The command line the started program would have been given, its own name first.
    const std::size_t commandLength = kProgramName.size() + level.size() + 1 + port.size() + 1 + path.size();
    CascadeLaunch launch;
    launch.windowClass = std::string(kClassPrefix) + path;
    if (path.size() > kMaxCascadeText || commandLength > kMaxCascadeText ||
        launch.windowClass.size() > kMaxCascadeText) {
        return std::nullopt;
    }
    launch.arguments = {level, port, path};
    return launch;
}

}  // namespace zp::view
